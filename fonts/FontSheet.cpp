/*
 * Draws a list of character records as one contact-sheet image. buildFontSheet first asks
 * fontSheetLayout for the geometry, then paints grid, code labels and glyphs in that order, every
 * mark going through fillBlock. Both functions read the same options and apply the same limits, so
 * a change to a limit in one must be matched in the other or glyphs leave their cells.
 */
#include "fonts/FontSheet.h"

#include "fonts/StoredPicture.h"

#include <algorithm>

namespace orvane {

namespace {

// Rows of the digits 0-F, three bits each, the leftmost pixel in bit 2.
constexpr std::uint8_t kDigits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 7, 4, 7}, {7, 4, 7, 4, 4},
};
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;
// Three pixels plus one blank column between digits.
constexpr int kDigitAdvance = 4;

// Width 0 counts as absent even when a fixed width is set.
bool writtenAbsent(const CharRecord& row) { return row.CharPresent == 0 || row.CharWidth == 0; }

int writtenWidth(const CharRecord& row, const FontSheetOptions& options)
{
    return options.fixedWidth > 0 ? options.fixedWidth : std::max(0, row.CharWidth);
}

int clampedScale(const FontSheetOptions& options) { return std::clamp(options.scale, 1, 16); }

void fillBlock(QImage& sheet, int x, int y, int w, int h, QRgb colour)
{
    // Clipping to the sheet keeps the raw scan-line writes in bounds. The cast below needs a
    // 32-bit image.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(sheet.width(), x + w), y1 = std::min(sheet.height(), y + h);
    for (int yy = y0; yy < y1; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(yy));
        // A block wholly right of the sheet has x1 below x0; the max turns that into an empty
        // range instead of a reversed one.
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

} // namespace

std::uint8_t sheetDigitRow(int digit, int y)
{
    if (digit < 0 || digit > 15 || y < 0 || y >= kDigitHeight)
        return 0;
    return kDigits[digit][y];
}

QPoint FontSheetLayout::labelAt(int i) const
{
    // A default layout has 0 columns, so the division is guarded.
    const int column = columns > 0 ? i % columns : 0;
    const int line = columns > 0 ? i / columns : 0;
    return {column * cellWidth + 1 + padding, line * cellHeight + 1 + padding};
}

QPoint FontSheetLayout::glyphAt(int i) const
{
    const QPoint label = labelAt(i);
    return {label.x(), label.y() + kDigitHeight * scale + padding};
}

FontSheetLayout fontSheetLayout(const std::vector<CharRecord>& rows, const FontSheetOptions& options)
{
    FontSheetLayout layout;
    if (rows.empty())
        return layout;
    const int s = clampedScale(options);
    layout.columns = std::clamp(options.columns, 1, 256);
    // Rounds up: 17 rows in 16 columns give (17 + 15) / 16 = 2 lines.
    layout.lines = static_cast<int>((rows.size() + static_cast<std::size_t>(layout.columns) - 1) /
                                    static_cast<std::size_t>(layout.columns));
    layout.scale = s;
    layout.padding = 2 * s;

    std::uint32_t largestCode = 0;
    int widest = 0, highest = 0;
    for (const CharRecord& row : rows) {
        largestCode = std::max(largestCode, static_cast<std::uint32_t>(row.Index));
        // Absent rows count here too, so they can widen every cell.
        widest = std::max(widest, writtenWidth(row, options));
        highest = std::max(highest, row.CharHeight);
    }
    int digits = 1;
    // Code 0x1FF gives 3 digits. Stopping at 8 keeps the shift at 28 or less, inside the 32-bit
    // value; a negative Index becomes a large unsigned one and takes all 8.
    while (digits < 8 && (largestCode >> (4 * digits)) != 0)
        ++digits;
    layout.labelDigits = std::max(2, digits);
    // Widths and heights are bounded by the table's byte fields in practice; the
    // bounds keep a damaged list from asking for an enormous picture.
    widest = std::min(widest, 1024);
    highest = std::min(highest, 1024);

    // The last digit needs no gap after it, hence the - 1.
    const int labelWidth = (layout.labelDigits * kDigitAdvance - 1) * s;
    // At scale 2 with two digits and a widest glyph of 8, this is 1 + 4 + max(14, 16) + 4 = 25.
    layout.cellWidth = 1 + layout.padding + std::max(labelWidth, widest * s) + layout.padding;
    layout.cellHeight = 1 + layout.padding + kDigitHeight * s + layout.padding + highest * s + layout.padding;
    // The extra pixel each way holds the closing grid line.
    layout.size = QSize(layout.columns * layout.cellWidth + 1, layout.lines * layout.cellHeight + 1);
    return layout;
}

QImage buildFontSheet(const std::vector<CharRecord>& rows, const FontSheetOptions& options)
{
    const FontSheetLayout layout = fontSheetLayout(rows, options);
    // An empty list leaves the layout's QSize at its invalid default, which counts as empty.
    if (layout.size.isEmpty())
        return QImage();
    const int s = clampedScale(options);
    QImage sheet(layout.size, QImage::Format_RGB32);
    sheet.fill(kSheetPaper);

    // The grid: a line on the left and top of every cell, and one closing the sheet.
    for (int c = 0; c <= layout.columns; ++c)
        fillBlock(sheet, c * layout.cellWidth, 0, 1, sheet.height(), kSheetGrid);
    for (int l = 0; l <= layout.lines; ++l)
        fillBlock(sheet, 0, l * layout.cellHeight, sheet.width(), 1, kSheetGrid);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CharRecord& row = rows[i];
        const bool absent = writtenAbsent(row);
        const QPoint label = layout.labelAt(static_cast<int>(i));
        const auto code = static_cast<std::uint32_t>(row.Index);
        for (int d = 0; d < layout.labelDigits; ++d) {
            // Highest digit first: 0x4A with two digits shifts by 4 for the 4, then by 0 for the
            // A.
            const int digit = static_cast<int>((code >> (4 * (layout.labelDigits - 1 - d))) & 0xF);
            for (int y = 0; y < kDigitHeight; ++y)
                for (int x = 0; x < kDigitWidth; ++x)
                    if (sheetDigitRow(digit, y) & (4 >> x))
                        fillBlock(sheet, label.x() + (d * kDigitAdvance + x) * s, label.y() + y * s, s, s,
                                  absent ? kSheetAbsentLabel : kSheetLabel);
        }
        if (absent)
            continue;

        const QImage picture = pictureOf(row);
        // The same 1024 bounds as in fontSheetLayout, so the box fits its cell.
        const int w = std::min(writtenWidth(row, options), 1024);
        const int h = std::clamp(row.CharHeight, 0, 1024);
        const QPoint at = layout.glyphAt(static_cast<int>(i));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The bounds are tested before pixel() is called; a box larger than its picture
                // shows background there.
                const bool ink = x < picture.width() && y < picture.height() && isInk(picture.pixel(x, y));
                fillBlock(sheet, at.x() + x * s, at.y() + y * s, s, s, ink ? kSheetInk : kSheetGlyphBackground);
            }
        }
    }
    return sheet;
}

} // namespace orvane
