#pragma once

#include "base/ByteOrder.h"

#include <cstddef>

// The firmware's glyph packing: a glyph w pixels wide and h high is stored in
// bands of eight rows from the top, one byte per column within a band, the least
// significant bit being the band's top row; a set bit is ink.
//
//   byte (b * w + x), bit i  <->  pixel (x, 8 * b + i)
//
// When h is not a multiple of 8 the last band carries padding rows below the
// picture; the reader ignores them and the packer leaves them 0.
namespace orvane {

// w * ceil(h / 8); 0 when either side is 0 or negative.
std::size_t GlyphBytes(int w, int h);

// ORs a packed glyph into `block` at offset o as PackGlyph(UnpackGlyph(glyph,
// glyphWidth, glyphHeight), w, block, o, paddedHeight) of fonts/GlyphPacking.h
// would, without the picture between them: the glyph's bands copied
// column by column, cut to w columns (or left short of them), with the bits of
// rows from glyphHeight down cleared.
void RepackGlyph(Bytes glyph, int glyphWidth, int glyphHeight, int w, MutableBytes block, std::size_t o,
                 int paddedHeight);

} // namespace orvane
