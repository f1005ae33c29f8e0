#pragma once

#include "fonts/FontRecords.h"
#include "interchange/Bdf.h"

#include <QStringList>

#include <cstdint>

// Whether the glyphs of a font fit the cell of the variant they go into. A
// glyph sits top-aligned at the font's ascent (its top row ascent - yOffset -
// height rows below the cell's top) and xOffset columns in; the cell is the
// variant's height high and, in a fixed-width variant, its width wide; in a
// proportional one the glyph's advance wide, at most 255.
namespace orvane::tool {

struct GlyphFit {
    int glyphs = 0;              // glyphs that lose pixels
    std::int64_t pixelsLost = 0; // their ink outside the cell
    std::int64_t pixelsOf = 0;   // all their ink
    QStringList lines;           // one per such glyph
};

// Moves every glyph `shiftDown` rows down (negative: up) and then measures
// what the cell would cut of the glyphs with a code of the variant (their
// ENCODING already the phone code). With `cut`, a proportional glyph wider
// than 255 is narrowed to 255 so that the import takes it cut.
GlyphFit fitGlyphs(bdf::Font& font, const GlyphTableHeader& header, int shiftDown, bool cut);

} // namespace orvane::tool
