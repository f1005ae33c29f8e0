#pragma once

#include "base/ByteOrder.h"

#include <QImage>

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

// The picture of one glyph, w x h, every pixel kInk or kBackground (Format_RGB32).
// Only the bytes `bytes` holds are read: a glyph that is cut short (it lies partly
// or wholly past the end of its block) shows background for the missing bytes.
// A non-positive side gives a null picture.
QImage UnpackGlyph(Bytes bytes, int w, int h);

// ORs one glyph of width w into `block` at offset o, packed with `paddedHeight`
// rows (rounded up to a multiple of 8 here). A bit is set exactly when its pixel
// lies inside the picture and is pure black; pixels outside the picture are
// never looked at, bits are never cleared. Bytes that would fall outside `block`
// are not written (callers check o + GlyphBytes(w, paddedHeight) <= block.size()
// themselves; this is the last guard).
void PackGlyph(const QImage& picture, int w, MutableBytes block, std::size_t o, int paddedHeight);

// PackGlyph(UnpackGlyph(glyph, glyphWidth, glyphHeight), w, block, o,
// paddedHeight) without the picture between them: the glyph's bands copied
// column by column, cut to w columns (or left short of them), with the bits of
// rows from glyphHeight down cleared.
void RepackGlyph(Bytes glyph, int glyphWidth, int glyphHeight, int w, MutableBytes block, std::size_t o,
                 int paddedHeight);

} // namespace orvane
