#pragma once

#include "base/ByteOrder.h"
#include "fonts/CharRecord.h"

#include <QByteArray>
#include <QImage>

// A character's picture is kept in the list in Windows bitmap file form, as the
// original program streamed its bitmaps. These convert between that form and
// QImage, keeping colours exact.
namespace orvane {

inline constexpr QRgb kInk = 0xFF000000u;        // black
inline constexpr QRgb kBackground = 0xFFFF00FFu; // magenta

QByteArray pictureToStored(const QImage& picture);
QImage pictureFromStored(const QByteArray& stored);

// The stored form of a packed glyph w x h straight from its bytes, without making
// a QImage first: the same bytes as pictureToStored(UnpackGlyph(bytes, w, h)).
// Bytes `bytes` lacks read as background.
QByteArray packedGlyphToStored(Bytes bytes, int w, int h);

// The picture `stored` packed at most `width` x `height` (the OwnPictureGlyph
// of the windows); nothing for a picture that does not decode.
PackedPicture ownPictureGlyph(const QByteArray& stored, int width, int height);

// Whether a pixel is ink when a font is packed: exactly black, nothing else.
inline bool isInk(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0; }

} // namespace orvane
