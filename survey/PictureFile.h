#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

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

// The same file, RGB, of a picture given a band of rows at a time, so that
// the whole picture never needs to be in memory at once.
class PngRows {
public:
    PngRows(int width, int height);
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // The first `rows` rows of `band`, as wide as the picture, below those
    // given before; rows past the picture's height are left out.
    void add(const QImage& band, int rows);
    // The whole file once every row has been given; empty otherwise.
    QByteArray finish();

private:
    struct Encoder;
    int width_;
    int height_;
    std::unique_ptr<Encoder> encoder_;
};

} // namespace orvane
