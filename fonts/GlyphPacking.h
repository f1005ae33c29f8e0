#pragma once

#include "base/ByteOrder.h"
#include "fonts/GlyphBands.h"

#include <QImage>

#include <cstddef>

// Glyph pictures and the firmware's packing (fonts/GlyphBands.h): unpacking a
// glyph into a picture and packing a picture's ink.
namespace orvane {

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

} // namespace orvane
