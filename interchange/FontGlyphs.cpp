#include "interchange/FontGlyphs.h"

#include "fonts/GlyphBands.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace orvane::tool {

namespace {

// XLFD fields cannot hold '-'; the name's other characters are printable ASCII.
QByteArray xlfdField(const QString& name)
{
    QByteArray out = name.toLatin1();
    for (char& c : out)
        if (c == '-' || c == '?' || c == '*' || c == '"' || c == ',' || static_cast<unsigned char>(c) < 0x20 ||
            c == 0x7F)
            c = '_';
    return out;
}

// The glyph's column bands straight into the BDF rows, as far as the glyph and
// the BDF cell both reach.
// Packed glyph bands, `glyphWidth` columns wide, straight into the BDF rows,
// as far as the glyph (`cols` x `rows`) and the BDF cell both reach.
void copyPackedRows(const QByteArray& glyph, int glyphWidth, int cols, int rows, bdf::Glyph& g)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(glyph.constData());
    const auto have = static_cast<std::size_t>(glyph.size());
    cols = std::min(cols, g.width);
    rows = std::min(rows, g.height);
    const auto rowBytes = static_cast<std::size_t>(g.rowBytes());
    for (int y = 0; y < rows; ++y) {
        const std::size_t band = static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(glyphWidth);
        const int shift = y % 8;
        std::uint8_t* row = g.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        const int inBand = static_cast<int>(std::min<std::size_t>(cols, band < have ? have - band : 0));
        // Without a branch per pixel: glyph pixels are as good as random.
        for (int x = 0; x < inBand; ++x) {
            const auto ink = static_cast<std::uint8_t>((bytes[band + static_cast<std::size_t>(x)] >> shift) & 1u);
            row[x / 8] |= static_cast<std::uint8_t>(ink << (7 - x % 8));
        }
    }
}

// "code0041": the glyph's name, its code in at least four upper-case hex digits.
QByteArray glyphName(std::int32_t code)
{
    char name[16] = "code";
    int n = 4;
    const auto value = static_cast<std::uint32_t>(code);
    int digits = 4;
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int d = digits - 1; d >= 0; --d)
        name[n++] = "0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
    return QByteArray(name, n);
}

// Each byte of a bitmap row as eight bytes of 0 or 1, its leftmost pixel
// first: eight pixels go into a band's eight columns with one OR.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
    std::array<std::uint64_t, 256> spread{};
    for (int v = 0; v < 256; ++v) {
        std::array<std::uint8_t, 8> columns{};
        for (int i = 0; i < 8; ++i)
            columns[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (7 - i)) & 1);
        spread[static_cast<std::size_t>(v)] = std::bit_cast<std::uint64_t>(columns);
    }
    return spread;
}();

// The glyph's bitmap into a zeroed cell of `width` x `height` packed in the
// firmware's column bands, its top at (ascent - yOffset - height) rows from
// the cell's top and xOffset columns from its left; the rest is cut off.
void placeBitmap(const bdf::Glyph& g, int ascent, int width, int height, std::uint8_t* packed)
{
    // Offsets come from the file: kept wide so that no sum of them overflows.
    const std::int64_t xOffset = g.xOffset;
    const std::int64_t top = std::int64_t{ascent} - g.yOffset - g.height; // cell row of the bitmap's top row
    const std::int64_t firstX = std::max<std::int64_t>(0, -xOffset);
    const std::int64_t endX = std::min<std::int64_t>(g.width, std::int64_t{width} - xOffset);
    const auto rowBytes = static_cast<std::size_t>(g.rowBytes());
    const std::int64_t bitmapRows =
        rowBytes ? std::min<std::int64_t>(g.height, static_cast<std::int64_t>(g.bits.size() / rowBytes)) : 0;
    for (std::int64_t y = std::max<std::int64_t>(0, -top); y < bitmapRows && top + y < height; ++y) {
        const std::int64_t cellY = top + y;
        const std::uint8_t* bits = g.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* band = packed + static_cast<std::size_t>(cellY / 8) * static_cast<std::size_t>(width);
        const auto shift = static_cast<unsigned>(cellY % 8);
        // Without a branch per pixel: glyph pixels are as good as random.
        const auto one = [&](std::int64_t x) {
            band[xOffset + x] |= static_cast<std::uint8_t>(((bits[x / 8] >> (7 - x % 8)) & 1u) << shift);
        };
        std::int64_t x = firstX;
        for (; x < endX && x % 8 != 0; ++x)
            one(x);
        for (; x + 8 <= endX; x += 8) {
            std::uint8_t* columns = band + (xOffset + x);
            std::uint64_t cells = 0;
            std::memcpy(&cells, columns, sizeof cells);
            cells |= kSpreadBits[bits[x / 8]] << shift;
            std::memcpy(columns, &cells, sizeof cells);
        }
        for (; x < endX; ++x)
            one(x);
    }
}

} // namespace

bdf::Font variantToBdf(const QString& fontName, int variant, const QString& imageName, const GlyphTableHeader& header,
                       const std::vector<CharRecord>& rows, OwnPictureGlyph pictures)
{
    const int height = header.Height();
    const auto exported = [](const CharRecord& r) { return r.CharPresent != 0 && r.CharWidth > 0; };
    bdf::Font font;
    int maxWidth = 0;
    std::int64_t widthSum = 0;
    for (const CharRecord& r : rows) {
        if (!exported(r))
            continue;
        bdf::Glyph g;
        g.name = glyphName(r.Index);
        g.encoding = r.Index;
        g.dwidth = r.CharWidth;
        g.resize(r.CharWidth, height);
        if (!hasOwnPicture(r)) {
            copyPackedRows(r.Glyph, r.GlyphWidth, std::min(r.CharWidth, r.GlyphWidth), r.CharHeight, g);
        } else if (!r.Data.isEmpty()) {
            if (!pictures)
                throw std::logic_error("font rows with pictures of their own, and nothing to decode them");
            const PackedPicture picture = pictures(r.Data, r.CharWidth, height);
            copyPackedRows(picture.bytes, picture.width, picture.width, picture.height, g);
        }
        maxWidth = std::max(maxWidth, r.CharWidth);
        widthSum += r.CharWidth;
        font.glyphs.push_back(std::move(g));
    }
    const bool fixed = header.isFixed();
    const QByteArray family = xlfdField(fontName);
    const int average =
        font.glyphs.empty() ? 0 : static_cast<int>((widthSum * 10) / static_cast<std::int64_t>(font.glyphs.size()));
    // The codes are the phone's own, but font editors keep the codes of a font
    // only when it names a registry they know (FontForge writes every glyph of a
    // "FontSpecific" font back unencoded), so the font claims ISO 10646, whose
    // range holds every 16-bit code.
    // FOUNDRY-FAMILY-WEIGHT-SLANT-SETWIDTH-STYLE-PIXELS-POINTS-RESX-RESY-SPACING-AVERAGE-REGISTRY-ENCODING
    font.name = "-Orvane-" + family + "-Medium-R-Normal-V" + QByteArray::number(variant) + "-" +
                QByteArray::number(height) + "-" + QByteArray::number(height * 10) + "-75-75-" + (fixed ? "C" : "P") +
                "-" + QByteArray::number(average) + "-ISO10646-1";
    font.pointSize = height;
    font.boundingWidth = maxWidth;
    font.boundingHeight = height;
    font.boundingXOffset = 0;
    font.boundingYOffset = 0;
    font.ascent = height;
    font.descent = 0;
    font.comments = {QByteArray("Font \"") + fontName.toLatin1() + "\" variant " + QByteArray::number(variant) +
                         " of " + imageName.toUtf8() + ", written by orvane-tool",
                     QByteArray("ENCODING is the phone's character code, not a Unicode code point")};
    font.properties = {
        {"FOUNDRY", bdf::quoted("Orvane")},
        {"FAMILY_NAME", bdf::quoted(family)},
        {"WEIGHT_NAME", bdf::quoted("Medium")},
        {"SLANT", bdf::quoted("R")},
        {"SETWIDTH_NAME", bdf::quoted("Normal")},
        {"ADD_STYLE_NAME", bdf::quoted("V" + QByteArray::number(variant))},
        {"PIXEL_SIZE", QByteArray::number(height)},
        {"POINT_SIZE", QByteArray::number(height * 10)},
        {"RESOLUTION_X", "75"},
        {"RESOLUTION_Y", "75"},
        {"SPACING", bdf::quoted(fixed ? "C" : "P")},
        {"AVERAGE_WIDTH", QByteArray::number(average)},
        {"CHARSET_REGISTRY", bdf::quoted("ISO10646")},
        {"CHARSET_ENCODING", bdf::quoted("1")},
    };
    return font;
}

GlyphImport importBdfGlyphs(const bdf::Font& font, const GlyphTableHeader& header, std::vector<CharRecord>& rows,
                            AbsentCodes absent)
{
    GlyphImport result;
    const auto ascent = font.cellAscent();
    if (!ascent) {
        result.problems.append(QCoreApplication::translate(
            "orvane::BdfImport",
            "в файле нет ни FONT_ASCENT, ни FONTBOUNDINGBOX, поэтому его глифы нельзя разместить в ячейке"));
        return result;
    }
    const bool fixed = header.isFixed();
    const int height = header.Height();
    const std::size_t codes = std::size_t{header.LastCode()} + 1;
    // Rows in rising codes, as every read makes them, are found by halving;
    // others through a table by code, a repeated Index found as its last row.
    // Neither touches memory by code for a variant of few rows.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const bool rising = std::adjacent_find(rows.begin(), rows.end(), [](const CharRecord& a, const CharRecord& b) {
                            return a.Index >= b.Index;
                        }) == rows.end();
    std::vector<std::size_t> rowOf;
    if (!rising) {
        rowOf.assign(codes, kNone);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::int32_t code = rows[i].Index;
            if (code >= 0 && static_cast<std::size_t>(code) < codes)
                rowOf[static_cast<std::size_t>(code)] = i;
        }
    }
    const auto rowAt = [&](std::size_t code) {
        if (!rising)
            return rowOf[code];
        const auto at = std::lower_bound(rows.begin(), rows.end(), code, [](const CharRecord& r, std::size_t c) {
            return std::int64_t{r.Index} < static_cast<std::int64_t>(c);
        });
        return at != rows.end() && at->Index == static_cast<std::int32_t>(code)
                   ? static_cast<std::size_t>(at - rows.begin())
                   : kNone;
    };
    // A code without a row takes a blank one only in a proportional variant:
    // a fixed-width variant is read with every row.
    const bool blankWhereAbsent = absent == AbsentCodes::Blank && !fixed;

    // The codes given a glyph so far, and the line of that glyph: a table of
    // lines by code is made only once a code comes twice.
    std::vector<bool> taken(codes, false);
    std::vector<std::pair<std::size_t, int>> takenAt;
    std::vector<int> lineOfCode;
    const auto firstLine = [&](std::size_t code) {
        if (lineOfCode.empty()) {
            lineOfCode.assign(codes, -1);
            for (const auto& [c, line] : takenAt)
                lineOfCode[c] = line;
        }
        return lineOfCode[code];
    };
    const auto where = [](const bdf::Glyph& g) {
        return QCoreApplication::translate("orvane::BdfImport", "строка %1, глиф '%2' (ENCODING %3)")
            .arg(g.line)
            .arg(QString::fromLatin1(g.name))
            .arg(g.encoding);
    };
    struct Change {
        std::size_t row; // kNone: a blank row of `code` made for it
        std::size_t code;
        int width;
        const bdf::Glyph* glyph;
    };
    std::vector<Change> changes;
    changes.reserve(font.glyphs.size());
    for (const bdf::Glyph& g : font.glyphs) {
        if (g.encoding < 0) {
            ++result.unencoded;
            continue;
        }
        const auto code = static_cast<std::size_t>(g.encoding);
        const std::size_t row = code < codes ? rowAt(code) : kNone;
        if (code >= codes || (row == kNone && !blankWhereAbsent)) {
            ++result.outsideCodes;
            continue;
        }
        if (taken[code]) {
            result.problems.append(
                QCoreApplication::translate("orvane::BdfImport", "%1: у этого кода уже есть глиф в строке %2")
                    .arg(where(g))
                    .arg(firstLine(code)));
            continue;
        }
        taken[code] = true;
        takenAt.emplace_back(code, g.line);
        if (!lineOfCode.empty())
            lineOfCode[code] = g.line;
        int width = header.Width();
        if (!fixed) {
            width = g.dwidth.value_or(g.xOffset + g.width);
            // The character table keeps a width in one byte.
            if (width < 0 || width > 255) {
                result.problems.append(
                    QCoreApplication::translate("orvane::BdfImport",
                                                "%1: ширина %2 не подходит символу (от 0 до 255 пикселей)")
                        .arg(where(g))
                        .arg(width));
                continue;
            }
        }
        changes.push_back({row, code, width, &g});
    }
    if (!result.problems.isEmpty())
        return result;
    std::vector<CharRecord> added;
    for (const Change& c : changes) {
        if (c.row == kNone) {
            // The row a read makes of an entry of zeros.
            CharRecord& blank = added.emplace_back();
            blank.Index = static_cast<std::int32_t>(c.code);
            blank.CharHeight = height;
            blank.CharCode = codeText(blank.Index);
        }
        CharRecord& r = c.row == kNone ? added.back() : rows[c.row];
        if (c.width > 0 && height > 0) {
            // Into the row's own glyph bytes when they are its alone and of the
            // size needed, as a variant read back and imported again has them.
            const auto size = static_cast<qsizetype>(GlyphBytes(c.width, height));
            if (r.Glyph.size() != size || !r.Glyph.isDetached())
                r.Glyph = QByteArray(size, '\0');
            else
                r.Glyph.fill('\0');
            placeBitmap(*c.glyph, *ascent, c.width, height, reinterpret_cast<std::uint8_t*>(r.Glyph.data()));
            r.Data.clear();
            r.GlyphWidth = c.width;
        }
        if (!fixed) {
            r.CharWidth = c.width;
            r.CharPresent = 1;
        }
        ++result.replaced;
    }
    if (!added.empty()) {
        // Each blank row goes where a read of every row has it: before the
        // first row of a higher code.
        const auto byCode = [](const CharRecord& a, const CharRecord& b) { return a.Index < b.Index; };
        std::sort(added.begin(), added.end(), byCode);
        std::vector<CharRecord> merged;
        merged.reserve(rows.size() + added.size());
        std::merge(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()),
                   std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
                   std::back_inserter(merged), byCode);
        rows = std::move(merged);
    }
    return result;
}

} // namespace orvane::tool
