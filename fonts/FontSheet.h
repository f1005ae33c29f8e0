#pragma once

#include "fonts/CharacterList.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// A picture of a whole variant for people to look at: one cell per row of the
// character list, in list order, `columns` cells to a line, each with the code
// in hexadecimal above the glyph. The code digits come from a small built-in
// 3x5 pixel font, so the sheet is the same on every system and needs no font.
namespace orvane {

struct FontSheetOptions {
    int columns = 16;
    int scale = 2;      // every glyph and label pixel becomes scale x scale
    int fixedWidth = 0; // a fixed-width variant's width: its glyphs are written this wide
};

// Colours of the sheet.
inline constexpr QRgb kSheetPaper = 0xFFFFFFFFu;
inline constexpr QRgb kSheetGrid = 0xFFC8C8C8u;
inline constexpr QRgb kSheetLabel = 0xFF303060u;
inline constexpr QRgb kSheetAbsentLabel = 0xFFB0B0B0u;
inline constexpr QRgb kSheetGlyphBackground = 0xFFF4D8F4u; // a pale magenta, so a glyph's width shows
inline constexpr QRgb kSheetInk = 0xFF000000u;

// Where things go on the sheet, in sheet pixels.
struct FontSheetLayout {
    int columns = 0;
    int lines = 0;
    int cellWidth = 0;  // including the grid line on its left
    int cellHeight = 0; // including the grid line above it
    int scale = 1;
    int padding = 0;
    int labelDigits = 0;
    QSize size;

    // Top-left corner of the label and of the glyph box of cell `i`.
    QPoint labelAt(int i) const;
    QPoint glyphAt(int i) const;
};

FontSheetLayout fontSheetLayout(const std::vector<CharRecord>& rows, const FontSheetOptions& options);

// The sheet; a null image for an empty list. A row that the font writer would
// write as absent (not present, or width 0) gets its label in grey and no glyph.
// A glyph box is as wide as the writer writes it and as high as the row; inside
// it a pixel is ink exactly where the packer would set a bit.
QImage buildFontSheet(const std::vector<CharRecord>& rows, const FontSheetOptions& options = {});

// The 3x5 pattern of a hexadecimal digit 0..15: bit (2 - x) of row y is set
// where the digit has a pixel (x 0..2 from the left, y 0..4 from the top).
std::uint8_t sheetDigitRow(int digit, int y);

} // namespace orvane
