/*
 * Predicts what the import will cut from a font's glyphs. fitGlyphs first shifts the font itself,
 * then counts each coded glyph's inked pixels that land outside the cell and collects the losses
 * as totals and report lines. Width and position follow the same formulas as importBdfGlyphs, so a
 * change to either belongs in both. Call it before the import, which reads the moved yOffset and,
 * with cut, the narrowed dwidth.
 */
#include "interchange/GlyphFit.h"

#include <QCoreApplication>

namespace orvane::tool {

namespace {

constexpr int kMaxProportionalWidth = 255; // the character table keeps a width in one byte

} // namespace

GlyphFit fitGlyphs(bdf::Font& font, const GlyphTableHeader& header, int shiftDown, bool cut)
{
    GlyphFit fit;
    for (bdf::Glyph& g : font.glyphs)
        g.yOffset -= shiftDown;
    const auto ascent = font.cellAscent();
    if (!ascent)
        return fit; // the import refuses such a font with its own reason
    const bool fixed = header.isFixed();
    const int height = header.Height();
    for (bdf::Glyph& g : font.glyphs) {
        if (g.encoding < 0 || g.encoding > header.LastCode())
            continue;
        int width = fixed ? header.Width() : g.dwidth.value_or(g.xOffset + g.width);
        if (width < 0)
            continue; // refused by the import as a width that does not fit
        const bool tooWide = !fixed && width > kMaxProportionalWidth;
        if (tooWide)
            width = kMaxProportionalWidth;
        // yOffset rises upwards, cell rows downwards: with ascent 12, yOffset -2 and height 10 the
        // bitmap starts at row 4; a shiftDown of 3 makes that row 7.
        const int top = *ascent - g.yOffset - g.height;
        std::int64_t ink = 0, lost = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                if (!g.pixel(x, y))
                    continue;
                ++ink;
                const int cellX = g.xOffset + x, cellY = top + y;
                if (cellX < 0 || cellX >= width || cellY < 0 || cellY >= height)
                    ++lost;
            }
        // Comes before the test for lost ink: a blank glyph 300 wide loses nothing, yet the import
        // would refuse its width.
        if (tooWide && cut)
            g.dwidth = kMaxProportionalWidth;
        if (lost == 0)
            continue;
        ++fit.glyphs;
        fit.pixelsLost += lost;
        fit.pixelsOf += ink;
        // A glyph of a PCF file has no line.
        const QString where =
            g.line > 0 ? QCoreApplication::translate("orvane::BdfImport", "строка %1, ").arg(g.line) : QString();
        fit.lines.append(QCoreApplication::translate("orvane::BdfImport",
                                                     "%1глиф '%2' (код 0x%3): %4 из %5 пикселей вне ячейки %6 x %7")
                             .arg(where, QString::fromLatin1(g.name))
                             .arg(QString::number(g.encoding, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                             .arg(lost)
                             .arg(ink)
                             .arg(width)
                             .arg(height));
    }
    return fit;
}

} // namespace orvane::tool
