#include "interchange/FontEncoding.h"

#include "base/CodePage.h"
#include "base/Platform.h"

#include <array>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace orvane::tool {

namespace {

constexpr int kFirstLostShown = 5;

QByteArray unquoted(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2).replace("\"\"", "\"");
    return value;
}

// CHARSET_REGISTRY and CHARSET_ENCODING, or the last two fields of an XLFD
// FONT name when the properties are missing.
std::pair<QByteArray, QByteArray> charsetOf(const bdf::Font& font)
{
    QByteArray registry, encoding;
    for (const auto& [key, value] : font.properties) {
        if (key == "CHARSET_REGISTRY")
            registry = unquoted(value);
        else if (key == "CHARSET_ENCODING")
            encoding = unquoted(value);
    }
    if (registry.isEmpty() && font.name.startsWith('-')) {
        const QList<QByteArray> fields = font.name.split('-');
        if (fields.size() == 15) {
            registry = fields[13];
            encoding = fields[14];
        }
    }
    return {registry.toUpper(), encoding.toUpper()};
}

// The name Qt's converters know an 8-bit set by, or nothing.
std::optional<QByteArray> eightBitSet(const QByteArray& registry, const QByteArray& encoding)
{
    if (registry == "ISO8859" && !encoding.isEmpty())
        return "ISO-8859-" + encoding;
    if ((registry == "KOI8" && (encoding == "R" || encoding == "U")) || registry == "KOI8-R" || registry == "KOI8-U")
        return registry.startsWith("KOI8-") ? registry : "KOI8-" + encoding;
    if (registry == "CP1251" || registry == "WINDOWS-1251" || (registry == "MICROSOFT" && encoding == "CP1251"))
        return QByteArray("windows-1251");
    return std::nullopt;
}

// The Unicode character of every byte of an 8-bit set; 0 where it has none.
std::optional<std::array<char16_t, 256>> decodeTable(const QByteArray& name) { return eightBitTable(name); }

// The Windows-1251 byte of a Unicode character, or nothing.
std::optional<std::uint8_t> desktopCodeOfUnicode(char32_t u)
{
    if (u > 0xFFFF)
        return std::nullopt;
    return desktopCodeOf(QChar(static_cast<char16_t>(u)));
}

QString codePointName(char32_t u)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper();
}

// The code of a glyph named "code" and four to eight hex digits, or -1.
int codeInName(const QByteArray& name)
{
    if (!name.startsWith("code") || name.size() < 8 || name.size() > 12)
        return -1;
    for (qsizetype i = 4; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return -1;
    bool ok = false;
    const int code = name.mid(4).toInt(&ok, 16);
    return ok && code >= 0 ? code : -1;
}

// The phone code of a Unicode character through the desktop-to-phone
// direction, or nothing.
std::optional<int> phoneCodeOf(char32_t u, const TranslationTable& table)
{
    const auto desktop = desktopCodeOfUnicode(u);
    if (!desktop)
        return std::nullopt;
    return table.isEmpty() ? *desktop : table.desktopToPhone(*desktop);
}

// The Unicode character a phone code stands for, or nothing.
std::optional<char32_t> unicodeOf(int phone, const TranslationTable& table)
{
    if (phone < 0 || phone > 0xFF)
        return std::nullopt;
    const auto code = static_cast<std::uint8_t>(phone);
    const QChar c = desktopCharOf(table.isEmpty() ? code : table.phoneToDesktop(code));
    if (c == QChar(QChar::ReplacementCharacter))
        return std::nullopt;
    return c.unicode();
}

} // namespace

std::optional<BdfCodes> parseBdfCodes(const QString& text)
{
    if (text == QLatin1String("auto"))
        return BdfCodes::Auto;
    if (text == QLatin1String("unicode"))
        return BdfCodes::Unicode;
    if (text == QLatin1String("raw"))
        return BdfCodes::Raw;
    return std::nullopt;
}

void encodeForExport(bdf::Font& font, BdfCodes codes, const TranslationTable& table)
{
    if (codes == BdfCodes::Raw) {
        // A charset of the project's own, so that the import's Auto reads the
        // codes back as phone codes and no program takes them for Unicode.
        const QByteArray suffix = QByteArray("-") + kPhoneCodesRegistry + "-" + kPhoneCodesEncoding;
        for (auto& [key, value] : font.properties) {
            if (key == "CHARSET_REGISTRY")
                value = bdf::quoted(kPhoneCodesRegistry);
            else if (key == "CHARSET_ENCODING")
                value = bdf::quoted(kPhoneCodesEncoding);
        }
        if (font.name.startsWith('-')) {
            QList<QByteArray> fields = font.name.split('-');
            if (fields.size() == 15)
                font.name = fields.mid(0, 13).join('-') + suffix;
        }
        return;
    }
    if (codes != BdfCodes::Unicode)
        return;
    // The import gives a character's glyph to every code that reads as it:
    // one glyph per character carries its code point, the other codes that
    // read as it keep theirs as ENCODING -1 n, which the import puts first.
    std::map<char32_t, int> chosen; // character -> phone code that carries it
    for (const bdf::Glyph& g : font.glyphs) {
        const auto u = unicodeOf(g.encoding, table);
        if (!u)
            continue;
        const auto preferred = phoneCodeOf(*u, table);
        auto it = chosen.find(*u);
        if (it == chosen.end())
            chosen.emplace(*u, g.encoding);
        else if (preferred == g.encoding)
            it->second = g.encoding;
    }
    for (bdf::Glyph& g : font.glyphs) {
        const int phone = g.encoding;
        const auto u = unicodeOf(phone, table);
        if (u && chosen.at(*u) == phone) {
            g.encoding = static_cast<int>(*u);
            g.alternate = -1;
        } else {
            g.encoding = -1;
            g.alternate = phone;
        }
    }
    for (QByteArray& c : font.comments)
        if (c.startsWith("ENCODING is"))
            c = "ENCODING is the Unicode code point of the character the phone code stands for; "
                "ENCODING -1 n: phone code n, which has none or shares it with another code";
}

DecodedCodes decodeForImport(bdf::Font& font, BdfCodes codes, const TranslationTable& table, int lastCode)
{
    DecodedCodes out;
    const auto [registry, encoding] = charsetOf(font);
    if (!registry.isEmpty())
        out.charset = QString::fromLatin1(encoding.isEmpty() ? registry : registry + '-' + encoding);
    std::optional<std::array<char16_t, 256>> eightBit;
    out.used = codes;
    if (codes == BdfCodes::Auto) {
        out.used = BdfCodes::Raw;
        if (registry == "ISO10646") {
            out.used = BdfCodes::Unicode;
        } else if (const auto set = eightBitSet(registry, encoding)) {
            eightBit = decodeTable(*set);
            if (eightBit)
                out.used = BdfCodes::Unicode;
            else
                out.unknownCharset = true;
        } else if (!registry.isEmpty() && !(registry == kPhoneCodesRegistry && encoding == kPhoneCodesEncoding)) {
            out.unknownCharset = true;
        }
        if (out.unknownCharset)
            return out;
    }

    // FontForge writes a font whose charset it does not know with every glyph
    // unencoded, keeping the names: in a raw export's charset the name
    // "code0041" the export gave a glyph still says its code.
    const bool ownRaw = out.used == BdfCodes::Raw && registry == kPhoneCodesRegistry && encoding == kPhoneCodesEncoding;
    std::vector<bdf::Glyph> kept;
    kept.reserve(font.glyphs.size());
    std::array<bool, 256> explicitCode{};
    struct Source {
        char32_t u;
        std::size_t glyph;
    };
    std::vector<Source> sources; // the characters' glyphs, in the font's order
    std::map<char32_t, std::size_t> firstOf;
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        bdf::Glyph& g = font.glyphs[i];
        if (g.encoding < 0) {
            if (ownRaw && g.alternate < 0)
                g.alternate = codeInName(g.name);
            // ENCODING -1 n names the phone code itself; plain -1 stays unencoded.
            if (g.alternate >= 0) {
                g.encoding = g.alternate;
                if (g.alternate <= 0xFF)
                    explicitCode[static_cast<std::size_t>(g.alternate)] = true;
            }
            kept.push_back(std::move(g));
            continue;
        }
        if (out.used == BdfCodes::Raw) {
            kept.push_back(std::move(g));
            continue;
        }
        // The character of an 8-bit set's byte; 0 stands for none (but byte 0 is U+0000).
        char32_t u = static_cast<char32_t>(g.encoding);
        bool hasCharacter = true;
        if (eightBit) {
            u = g.encoding <= 0xFF ? (*eightBit)[static_cast<std::size_t>(g.encoding)] : 0;
            hasCharacter = u != 0 || g.encoding == 0;
        }
        // ENCODING -1 n of an export, which FontForge writes back as ENCODING n
        // keeping the name "code00nn": still code n, not the character U+00nn.
        if (!eightBit && !desktopCodeOfUnicode(u) && g.encoding <= 0xFF && codeInName(g.name) == g.encoding) {
            explicitCode[static_cast<std::size_t>(g.encoding)] = true;
            kept.push_back(std::move(g));
            continue;
        }
        if (!hasCharacter || !desktopCodeOfUnicode(u)) {
            if (out.firstLost.size() < kFirstLostShown)
                out.firstLost.append((hasCharacter ? codePointName(u) : QStringLiteral("ENCODING %1").arg(g.encoding)) +
                                     QStringLiteral(" '%1'").arg(QString::fromLatin1(g.name)));
            ++out.noPhoneCode;
            continue;
        }
        sources.push_back({u, i});
        firstOf.emplace(u, i);
    }
    if (out.used == BdfCodes::Unicode) {
        std::set<std::size_t> placed;
        for (int phone = 0; phone <= 0xFF; ++phone) {
            if (explicitCode[static_cast<std::size_t>(phone)])
                continue;
            const auto u = unicodeOf(phone, table);
            if (!u)
                continue;
            const auto it = firstOf.find(*u);
            if (it == firstOf.end())
                continue;
            // Past the variant's codes a glyph goes only where it lands on
            // no code of the variant, once, to be counted as outside.
            if (phone > lastCode && placed.count(it->second))
                continue;
            bdf::Glyph g = font.glyphs[it->second];
            g.encoding = phone;
            g.alternate = -1;
            kept.push_back(std::move(g));
            placed.insert(it->second);
        }
        for (const Source& s : sources) {
            if (placed.count(s.glyph))
                continue;
            // Its Windows-1251 byte is a code, which reads as another
            // character (or holds a glyph given by its code): left out.
            const std::uint8_t desktop = *desktopCodeOfUnicode(s.u);
            const int would = table.isEmpty() ? desktop : table.desktopToPhone(desktop);
            if (out.firstTaken.size() < kFirstLostShown)
                out.firstTaken.append(QStringLiteral("%1 '%2' (0x%3)")
                                          .arg(codePointName(s.u), QString::fromLatin1(font.glyphs[s.glyph].name),
                                               QStringLiteral("%1").arg(would, 2, 16, QLatin1Char('0')).toUpper()));
            ++out.codeTaken;
        }
    }
    font.glyphs = std::move(kept);
    return out;
}

} // namespace orvane::tool
