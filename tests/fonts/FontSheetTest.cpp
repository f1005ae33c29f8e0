#include "fonts/FontSheet.h"

#include "fonts/StoredPicture.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A row with ink at the given pixels of a w x h picture.
CharRecord glyphRow(int code, int w, int h, std::vector<QPoint> ink, int present = 1)
{
    CharRecord r;
    r.Index = code;
    r.CharWidth = w;
    r.CharHeight = h;
    r.CharPresent = present;
    QImage picture(std::max(w, 1), h, QImage::Format_RGB32);
    picture.fill(kBackground);
    for (const QPoint& p : ink)
        picture.setPixel(p, kInk);
    r.Data = pictureToStored(picture);
    return r;
}

// Whether the scale x scale block at `at` is all `colour`.
bool blockIs(const QImage& sheet, QPoint at, int scale, QRgb colour)
{
    for (int y = 0; y < scale; ++y)
        for (int x = 0; x < scale; ++x)
            if (sheet.pixel(at.x() + x, at.y() + y) != colour)
                return false;
    return true;
}

TEST(FontSheet, CellsHoldTheWidestGlyphAndTheLongestCode)
{
    struct Case {
        int columns, scale, rows, width, height, lastCode;
        int digits, cellWidth, cellHeight, lines;
    };
    // cell width = grid 1 + 2 x padding (2s) + max(label (4d - 1)s, widest x s)
    // cell height = grid 1 + padding + 5s (label) + padding + height x s + padding
    const Case cases[] = {
        {16, 2, 3, 5, 8, 0x42, 2, 1 + 8 + 14, 1 + 12 + 10 + 16, 1},
        {16, 1, 17, 20, 16, 0x50, 2, 1 + 4 + 20, 1 + 6 + 5 + 16, 2},
        {4, 3, 9, 2, 12, 0x1F4, 3, 1 + 12 + 33, 1 + 18 + 15 + 36, 3},
    };
    for (const Case& c : cases) {
        std::vector<CharRecord> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.push_back(glyphRow(c.lastCode - c.rows + 1 + i, i == 0 ? c.width : 1, c.height, {}));
        const FontSheetOptions options{c.columns, c.scale, 0};
        const FontSheetLayout layout = fontSheetLayout(rows, options);
        SCOPED_TRACE(c.lastCode);
        EXPECT_EQ(layout.labelDigits, c.digits);
        EXPECT_EQ(layout.cellWidth, c.cellWidth);
        EXPECT_EQ(layout.cellHeight, c.cellHeight);
        EXPECT_EQ(layout.lines, c.lines);
        const QImage sheet = buildFontSheet(rows, options);
        EXPECT_EQ(sheet.size(), QSize(c.columns * c.cellWidth + 1, c.lines * c.cellHeight + 1));
    }
}

TEST(FontSheet, GlyphPixelsAreInkWhereThePackerWouldSetBits)
{
    // Code 0x41: ink at (0,0) and (2,7); a dark grey pixel at (1,3) is not ink.
    CharRecord a = glyphRow(0x41, 3, 8, {{0, 0}, {2, 7}});
    {
        QImage p = pictureOf(a);
        p.setPixel(1, 3, qRgb(16, 16, 16));
        a.Data = pictureToStored(p);
    }
    // Code 0x42 is absent; code 0x43 is present but its picture is narrower
    // than its width, so the missing column is background.
    const std::vector<CharRecord> rows{a, glyphRow(0x42, 4, 8, {{0, 0}}, 0), glyphRow(0x43, 2, 8, {{1, 1}})};
    std::vector<CharRecord> widened = rows;
    widened[2].CharWidth = 3;

    const int s = 2;
    const FontSheetLayout layout = fontSheetLayout(widened, {16, s, 0});
    const QImage sheet = buildFontSheet(widened, {16, s, 0});
    ASSERT_FALSE(sheet.isNull());

    const QPoint g0 = layout.glyphAt(0);
    EXPECT_TRUE(blockIs(sheet, g0, s, kSheetInk));
    EXPECT_TRUE(blockIs(sheet, g0 + QPoint(2 * s, 7 * s), s, kSheetInk));
    EXPECT_TRUE(blockIs(sheet, g0 + QPoint(1 * s, 3 * s), s, kSheetGlyphBackground));
    EXPECT_TRUE(blockIs(sheet, g0 + QPoint(1 * s, 0), s, kSheetGlyphBackground));
    // Nothing past the glyph's width or height.
    EXPECT_TRUE(blockIs(sheet, g0 + QPoint(3 * s, 0), s, kSheetPaper));
    EXPECT_TRUE(blockIs(sheet, g0 + QPoint(0, 8 * s), s, kSheetPaper));

    // The absent character: no glyph box, a grey label.
    EXPECT_TRUE(blockIs(sheet, layout.glyphAt(1), s, kSheetPaper));
    // Label "42": the 4's top-left pixel is set, the 2's top-left too.
    EXPECT_TRUE(blockIs(sheet, layout.labelAt(1), s, kSheetAbsentLabel));

    const QPoint g2 = layout.glyphAt(2);
    EXPECT_TRUE(blockIs(sheet, g2 + QPoint(1 * s, 1 * s), s, kSheetInk));
    EXPECT_TRUE(blockIs(sheet, g2 + QPoint(2 * s, 1 * s), s, kSheetGlyphBackground));

    // The grid line left of the second cell.
    EXPECT_EQ(sheet.pixel(layout.cellWidth, layout.cellHeight / 2), kSheetGrid);
}

TEST(FontSheet, LabelsSpellTheCodeInHex)
{
    // Read the digits back from the sheet's pixels and compare with the code.
    const std::vector<CharRecord> rows{glyphRow(0x00, 1, 8, {}), glyphRow(0x9A, 1, 8, {}), glyphRow(0xF3, 1, 8, {}),
                                       glyphRow(0x1E7, 1, 8, {})};
    const int s = 1;
    const FontSheetLayout layout = fontSheetLayout(rows, {16, s, 0});
    const QImage sheet = buildFontSheet(rows, {16, s, 0});
    ASSERT_EQ(layout.labelDigits, 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::uint32_t code = 0;
        for (int d = 0; d < layout.labelDigits; ++d) {
            int found = -1;
            for (int digit = 0; digit < 16 && found < 0; ++digit) {
                bool same = true;
                for (int y = 0; y < 5 && same; ++y)
                    for (int x = 0; x < 3 && same; ++x) {
                        const QPoint at = layout.labelAt(static_cast<int>(i)) + QPoint((d * 4 + x) * s, y * s);
                        const bool set = sheet.pixel(at) == kSheetLabel;
                        same = set == bool(sheetDigitRow(digit, y) & (4 >> x));
                    }
                if (same)
                    found = digit;
            }
            ASSERT_GE(found, 0);
            code = code * 16 + static_cast<std::uint32_t>(found);
        }
        EXPECT_EQ(code, static_cast<std::uint32_t>(rows[i].Index));
    }
}

TEST(FontSheet, FixedWidthGlyphsAreDrawnAtTheVariantWidth)
{
    // A fixed-width row reduced to width 1 is still written at the full width.
    const std::vector<CharRecord> reduced{glyphRow(0x30, 1, 8, {{0, 0}})};
    const QImage full = buildFontSheet(reduced, {16, 1, 4});
    const FontSheetLayout layout = fontSheetLayout(reduced, {16, 1, 4});
    EXPECT_EQ(full.pixel(layout.glyphAt(0)), kSheetInk);
    EXPECT_EQ(full.pixel(layout.glyphAt(0) + QPoint(3, 0)), kSheetGlyphBackground);
    EXPECT_EQ(buildFontSheet(reduced, {16, 1, 0}).pixel(layout.glyphAt(0) + QPoint(1, 0)), kSheetPaper);
    EXPECT_TRUE(buildFontSheet({}, {}).isNull());
}

} // namespace
