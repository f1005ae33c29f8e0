#pragma once

#include <QByteArray>
#include <QImage>

// The survey's pictures as PNG files, written for speed: a picture of at most
// 256 colours becomes an indexed-colour PNG, any other an RGB one (the map's
// smoothed text has more). The rows go unfiltered into one deflate block of
// the fixed codes, each run of pixels said as a copy of the pixel to its left
// or of the row above, in one pass on one thread. Decoded, the file gives back
// every pixel of the picture.
namespace orvane {

// The PNG file of `image` (its alpha left out, as for Format_RGB32); empty for
// a null image.
QByteArray fastPng(const QImage& image);

} // namespace orvane
