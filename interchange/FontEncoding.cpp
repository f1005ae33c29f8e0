#include "interchange/FontEncoding.h"

#include "base/CodePage.h"
#include "base/Platform.h"

#include <array>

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

// The phone code of a Unicode character, or nothing.
std::optional<int> phoneCodeOf(char32_t u, const TranslationTable& table)
{
    if (u > 0xFFFF)
        return std::nullopt;
    const auto desktop = desktopCodeOf(QChar(static_cast<char16_t>(u)));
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
    if (codes != BdfCodes::Unicode)
        return;
    for (bdf::Glyph& g : font.glyphs) {
        const int phone = g.encoding;
        const auto u = unicodeOf(phone, table);
        // Written only where importing it gives the same phone code back, so
        // that an export imports byte for byte.
        if (u && phoneCodeOf(*u, table) == phone) {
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
                "ENCODING -1 n: phone code n, which has none";
}

DecodedCodes decodeForImport(bdf::Font& font, BdfCodes codes, const TranslationTable& table)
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
        }
    }

    std::vector<bdf::Glyph> kept;
    kept.reserve(font.glyphs.size());
    for (bdf::Glyph& g : font.glyphs) {
        if (g.encoding < 0) {
            // ENCODING -1 n names the phone code itself; plain -1 stays unencoded.
            if (g.alternate >= 0)
                g.encoding = g.alternate;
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
        const auto phone = hasCharacter ? phoneCodeOf(u, table) : std::nullopt;
        if (!phone) {
            if (out.firstLost.size() < kFirstLostShown)
                out.firstLost.append(
                    (hasCharacter ? QStringLiteral("U+%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper()
                                  : QStringLiteral("ENCODING %1").arg(g.encoding)) +
                    QStringLiteral(" '%1'").arg(QString::fromLatin1(g.name)));
            ++out.noPhoneCode;
            continue;
        }
        g.encoding = *phone;
        kept.push_back(std::move(g));
    }
    font.glyphs = std::move(kept);
    return out;
}

} // namespace orvane::tool
