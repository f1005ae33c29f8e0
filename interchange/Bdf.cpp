#include "interchange/Bdf.h"

#include <QList>

namespace orvane::bdf {

namespace {

constexpr int kMaxSide = 4096;

struct LineReader {
    QByteArrayView text;
    qsizetype pos = 0;
    int number = 0;

    bool next(QByteArrayView& line)
    {
        if (pos >= text.size())
            return false;
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\n')
            ++end;
        qsizetype last = end;
        if (last > pos && text[last - 1] == '\r')
            --last;
        line = text.sliced(pos, last - pos);
        pos = end < text.size() ? end + 1 : end;
        ++number;
        return true;
    }
};

QList<QByteArrayView> tokens(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.append(line.sliced(start, i - start));
    }
    return out;
}

// The rest of a line after its keyword, spaces trimmed.
QByteArrayView restAfterKeyword(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
    return QByteArrayView(line.sliced(i)).trimmed();
}

std::optional<int> toInt(QByteArrayView token)
{
    bool ok = false;
    const int v = token.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Failure {
    int line;
    QString text;
};

} // namespace

std::optional<int> Font::cellAscent() const
{
    if (ascent)
        return ascent;
    if (boundingHeight && boundingYOffset)
        return *boundingHeight + *boundingYOffset;
    return std::nullopt;
}

QByteArray quoted(const QByteArray& text)
{
    QByteArray out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\"\"";
        else
            out += c;
    }
    out += '"';
    return out;
}

ReadResult read(QByteArrayView text)
{
    ReadResult result;
    Font& font = result.font;
    LineReader reader{text};
    QByteArrayView line;

    auto fail = [&](int at, const QString& what) {
        result.ok = false;
        result.errorLine = at;
        result.error = what;
        return result;
    };

    // The first line that is not blank must open the font.
    bool started = false;
    while (reader.next(line)) {
        const auto t = tokens(line);
        if (t.isEmpty())
            continue;
        if (t[0] != "STARTFONT")
            return fail(reader.number, QStringLiteral("not a BDF file: STARTFONT expected"));
        started = true;
        break;
    }
    if (!started)
        return fail(reader.number, QStringLiteral("not a BDF file: it is empty"));

    bool ended = false;
    Glyph* glyph = nullptr; // the glyph between STARTCHAR and ENDCHAR
    bool hasBbx = false;
    while (!ended && reader.next(line)) {
        const auto t = tokens(line);
        if (t.isEmpty())
            continue;
        const QByteArrayView key = t[0];
        const int at = reader.number;
        auto ints = [&](int count) -> std::optional<std::vector<int>> {
            if (t.size() < count + 1)
                return std::nullopt;
            std::vector<int> v;
            for (int i = 1; i <= count; ++i) {
                const auto n = toInt(t[i]);
                if (!n)
                    return std::nullopt;
                v.push_back(*n);
            }
            return v;
        };
        auto badNumbers = [&]() {
            return fail(at, QStringLiteral("%1: malformed numbers").arg(QString::fromLatin1(key)));
        };

        if (key == "COMMENT") {
            if (!glyph)
                font.comments.append(restAfterKeyword(line).toByteArray());
        } else if (key == "ENDFONT") {
            if (glyph)
                return fail(at, QStringLiteral("ENDFONT inside glyph '%1'").arg(QString::fromLatin1(glyph->name)));
            ended = true;
        } else if (key == "STARTCHAR") {
            if (glyph)
                return fail(
                    at, QStringLiteral("STARTCHAR before ENDCHAR of glyph '%1'").arg(QString::fromLatin1(glyph->name)));
            font.glyphs.emplace_back();
            glyph = &font.glyphs.back();
            glyph->name = restAfterKeyword(line).toByteArray();
            glyph->line = at;
            glyph->dwidth = font.defaultDwidth;
            hasBbx = false;
        } else if (key == "ENDCHAR") {
            if (!glyph)
                return fail(at, QStringLiteral("ENDCHAR without STARTCHAR"));
            if (!hasBbx)
                return fail(at, QStringLiteral("glyph '%1' has no BBX").arg(QString::fromLatin1(glyph->name)));
            glyph = nullptr;
        } else if (key == "ENCODING") {
            if (!glyph)
                return fail(at, QStringLiteral("ENCODING outside a glyph"));
            const auto v = ints(1);
            if (!v)
                return badNumbers();
            glyph->encoding = (*v)[0] < 0 ? -1 : (*v)[0];
        } else if (key == "DWIDTH") {
            const auto v = ints(1);
            if (!v)
                return badNumbers();
            if (glyph)
                glyph->dwidth = (*v)[0];
            else
                font.defaultDwidth = (*v)[0];
        } else if (key == "BBX") {
            if (!glyph)
                return fail(at, QStringLiteral("BBX outside a glyph"));
            const auto v = ints(4);
            if (!v)
                return badNumbers();
            const int w = (*v)[0], h = (*v)[1];
            if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
                return fail(at, QStringLiteral("BBX size %1 x %2 out of range (0 to %3)").arg(w).arg(h).arg(kMaxSide));
            glyph->resize(w, h);
            glyph->xOffset = (*v)[2];
            glyph->yOffset = (*v)[3];
            hasBbx = true;
        } else if (key == "BITMAP") {
            if (!glyph || !hasBbx)
                return fail(at, glyph ? QStringLiteral("BITMAP before BBX") : QStringLiteral("BITMAP outside a glyph"));
            const int rowBytes = glyph->rowBytes();
            for (int row = 0; row < glyph->height; ++row) {
                if (!reader.next(line))
                    return fail(reader.number, QStringLiteral("glyph '%1': file ends inside its bitmap")
                                                   .arg(QString::fromLatin1(glyph->name)));
                const QByteArrayView hex = line.trimmed();
                if (hex == "ENDCHAR")
                    return fail(reader.number, QStringLiteral("glyph '%1': %2 bitmap rows, BBX says %3")
                                                   .arg(QString::fromLatin1(glyph->name))
                                                   .arg(row)
                                                   .arg(glyph->height));
                // Rows padded beyond the byte boundary are allowed; the extra
                // digits are ignored.
                if (hex.size() < 2 * rowBytes)
                    return fail(reader.number, QStringLiteral("glyph '%1': bitmap row of %2 hex digits, %3 needed")
                                                   .arg(QString::fromLatin1(glyph->name))
                                                   .arg(hex.size())
                                                   .arg(2 * rowBytes));
                for (qsizetype i = 0; i < hex.size(); ++i)
                    if (hexDigit(hex[i]) < 0)
                        return fail(reader.number, QStringLiteral("glyph '%1': '%2' in a bitmap row is not hex")
                                                       .arg(QString::fromLatin1(glyph->name))
                                                       .arg(QChar(hex[i])));
                for (int b = 0; b < rowBytes; ++b)
                    glyph->bits[static_cast<std::size_t>(row * rowBytes + b)] =
                        static_cast<std::uint8_t>(hexDigit(hex[2 * b]) << 4 | hexDigit(hex[2 * b + 1]));
            }
        } else if (key == "FONT") {
            font.name = restAfterKeyword(line).toByteArray();
        } else if (key == "SIZE") {
            const auto v = ints(3);
            if (!v)
                return badNumbers();
            font.pointSize = (*v)[0];
            font.xResolution = (*v)[1];
            font.yResolution = (*v)[2];
        } else if (key == "FONTBOUNDINGBOX") {
            const auto v = ints(4);
            if (!v)
                return badNumbers();
            font.boundingWidth = (*v)[0];
            font.boundingHeight = (*v)[1];
            font.boundingXOffset = (*v)[2];
            font.boundingYOffset = (*v)[3];
        } else if (key == "STARTPROPERTIES") {
            while (true) {
                if (!reader.next(line))
                    return fail(reader.number, QStringLiteral("file ends inside the properties"));
                const auto p = tokens(line);
                if (p.isEmpty())
                    continue;
                if (p[0] == "ENDPROPERTIES")
                    break;
                const QByteArrayView value = restAfterKeyword(line);
                if (p[0] == "FONT_ASCENT" || p[0] == "FONT_DESCENT") {
                    const auto n = p.size() >= 2 ? toInt(p[1]) : std::nullopt;
                    if (!n)
                        return fail(reader.number,
                                    QStringLiteral("%1: malformed number").arg(QString::fromLatin1(p[0])));
                    (p[0] == "FONT_ASCENT" ? font.ascent : font.descent) = *n;
                } else {
                    font.properties.emplace_back(p[0].toByteArray(), value.toByteArray());
                }
            }
        }
        // CHARS, SWIDTH, METRICSSET, VVECTOR, CONTENTVERSION and the other
        // keywords carry nothing this program uses.
    }
    if (glyph)
        return fail(reader.number, QStringLiteral("file ends inside glyph '%1'").arg(QString::fromLatin1(glyph->name)));
    if (!ended)
        return fail(reader.number, QStringLiteral("file ends without ENDFONT"));
    result.ok = true;
    return result;
}

QByteArray write(const Font& font)
{
    QByteArray out;
    out.reserve(64 + static_cast<qsizetype>(font.glyphs.size()) * 96);
    out += "STARTFONT 2.1\n";
    for (const QByteArray& c : font.comments)
        out += "COMMENT " + c + '\n';
    out += "FONT " + font.name + '\n';
    out += "SIZE " + QByteArray::number(font.pointSize) + ' ' + QByteArray::number(font.xResolution) + ' ' +
           QByteArray::number(font.yResolution) + '\n';
    out += "FONTBOUNDINGBOX " + QByteArray::number(font.boundingWidth.value_or(0)) + ' ' +
           QByteArray::number(font.boundingHeight.value_or(0)) + ' ' +
           QByteArray::number(font.boundingXOffset.value_or(0)) + ' ' +
           QByteArray::number(font.boundingYOffset.value_or(0)) + '\n';
    const int propertyCount = static_cast<int>(font.properties.size()) + (font.ascent ? 1 : 0) + (font.descent ? 1 : 0);
    out += "STARTPROPERTIES " + QByteArray::number(propertyCount) + '\n';
    if (font.ascent)
        out += "FONT_ASCENT " + QByteArray::number(*font.ascent) + '\n';
    if (font.descent)
        out += "FONT_DESCENT " + QByteArray::number(*font.descent) + '\n';
    for (const auto& [key, value] : font.properties)
        out += key + ' ' + value + '\n';
    out += "ENDPROPERTIES\n";
    out += "CHARS " + QByteArray::number(static_cast<qsizetype>(font.glyphs.size())) + '\n';
    static const char hex[] = "0123456789ABCDEF";
    for (const Glyph& g : font.glyphs) {
        const int advance = g.dwidth.value_or(g.width);
        // SWIDTH is the advance in thousandths of the point size:
        // pixels * 1000 * 72 / (point size * resolution).
        const std::int64_t denominator = static_cast<std::int64_t>(font.pointSize) * font.xResolution;
        const std::int64_t swidth =
            denominator > 0 ? (static_cast<std::int64_t>(advance) * 72000 + denominator / 2) / denominator : 0;
        out += "STARTCHAR " + g.name + '\n';
        out += "ENCODING " + QByteArray::number(g.encoding) + '\n';
        out += "SWIDTH " + QByteArray::number(swidth) + " 0\n";
        out += "DWIDTH " + QByteArray::number(advance) + " 0\n";
        out += "BBX " + QByteArray::number(g.width) + ' ' + QByteArray::number(g.height) + ' ' +
               QByteArray::number(g.xOffset) + ' ' + QByteArray::number(g.yOffset) + '\n';
        out += "BITMAP\n";
        const int rowBytes = g.rowBytes();
        for (int row = 0; row < g.height; ++row) {
            for (int b = 0; b < rowBytes; ++b) {
                const std::uint8_t v = g.bits[static_cast<std::size_t>(row * rowBytes + b)];
                out += hex[v >> 4];
                out += hex[v & 15];
            }
            out += '\n';
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

} // namespace orvane::bdf
