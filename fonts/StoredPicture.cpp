/*
 * Converts glyph pictures between QImage and the bytes of a Windows bitmap file, and packs a
 * stored picture into glyph bytes. Both writers start with startBitmap, which sizes the buffer and
 * fills in the headers, and then set pixels in its zeroed rows. Reading tries readOwnLayout first
 * and leaves whatever that declines to Qt's BMP decoder. The header, palette and row order are
 * known to the writing and the reading side alike, so a change to one needs the same change in the
 * other.
 */
#include "fonts/StoredPicture.h"

#include "base/ByteOrder.h"
#include "fonts/GlyphPacking.h"

#include <algorithm>
#include <cstring>

namespace orvane {

// The Windows bitmap file form written here:
//
//   file header  14 B   'B' 'M', u32 file size, u32 0, u32 offset of the pixels
//   info header  40 B   u32 40, i32 width, i32 height (> 0: rows bottom-up),
//                       u16 planes 1, u16 bits per pixel, u32 compression 0,
//                       u32 pixel bytes, i32/i32 pixels per metre, u32/u32 colours
//   palette      8 B    1 bpp only: entry 0 magenta, entry 1 black (B, G, R, 0)
//   pixels              rows padded to 4 bytes, the bottom row first
//
// Pictures of only ink and background (every glyph the reader makes) go as 1 bpp,
// everything else as 24 bpp. Both keep colours exactly; alpha is not kept.
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kPalette1 = 8;
constexpr std::int32_t kPixelsPerMetre = 3780; // 96 dpi

// Rounds the row's bits up to whole 32-bit words. Ten pixels take (10 + 31) / 32 = 1 word, 4
// bytes, at 1 bpp, and (240 + 31) / 32 = 8 words, 32 bytes, at 24 bpp.
std::size_t rowStride(int w, int bpp) { return ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4; }

void putLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

void putLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Allocates the whole file and writes both headers (and the palette for 1 bpp);
// returns the pointer to the first pixel row (the bottom row).
std::uint8_t* startBitmap(QByteArray& out, int w, int h, int bpp)
{
    const std::size_t palette = bpp == 1 ? kPalette1 : 0;
    // The pixels start at byte 62 for 1 bpp and at byte 54 for 24 bpp.
    const std::size_t pixelsAt = kFileHeader + kInfoHeader + palette;
    const std::size_t pixelBytes = rowStride(w, bpp) * static_cast<std::size_t>(h);
    // The zero fill matters: the reserved and compression fields and the row padding are never
    // written afterwards, and a 1 bpp pixel left at 0 is already background.
    out = QByteArray(static_cast<qsizetype>(pixelsAt + pixelBytes), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    putLe32(p + 2, static_cast<std::uint32_t>(pixelsAt + pixelBytes));
    putLe32(p + 10, static_cast<std::uint32_t>(pixelsAt));
    std::uint8_t* info = p + kFileHeader;
    putLe32(info, kInfoHeader);
    putLe32(info + 4, static_cast<std::uint32_t>(w));
    putLe32(info + 8, static_cast<std::uint32_t>(h));
    putLe16(info + 12, 1);
    putLe16(info + 14, static_cast<std::uint16_t>(bpp));
    putLe32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    putLe32(info + 24, kPixelsPerMetre);
    putLe32(info + 28, kPixelsPerMetre);
    if (bpp == 1) {
        putLe32(info + 32, 2);
        putLe32(info + 36, 2);
        std::uint8_t* pal = info + kInfoHeader;
        pal[0] = 0xFF;
        pal[1] = 0x00;
        pal[2] = 0xFF; // magenta
        // pal[4..6] black: already zero
    }
    return p + pixelsAt;
}

// Alpha is masked off before comparing, so a transparent black still counts as ink. One pixel of
// another colour sends the whole picture to 24 bpp.
bool onlyInkAndBackground(const QImage& rgb)
{
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] & 0x00FFFFFFu;
            if (c != (kInk & 0x00FFFFFFu) && c != (kBackground & 0x00FFFFFFu))
                return false;
        }
    }
    return true;
}

QImage asRgb32(const QImage& picture)
{
    // The callers read scan lines as QRgb, which needs 32-bit pixels. Both formats passed through
    // hold red, green and blue in the same bits, and the callers ignore alpha.
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: return picture;
    default: return picture.convertToFormat(QImage::Format_RGB32);
    }
}

// Reads back the two layouts written above; anything else goes to QImage.
QImage readOwnLayout(const QByteArray& stored, bool& handled)
{
    // Stays false on every early return, which is how pictureFromStored tells a layout declined
    // here from one decoded.
    handled = false;
    const Bytes b(reinterpret_cast<const std::uint8_t*>(stored.constData()), static_cast<std::size_t>(stored.size()));
    // The size test comes first: with 54 bytes present, all the fixed header offsets read below
    // lie inside the data.
    if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M')
        return {};
    const std::size_t pixelsAt = readLe32(b, 10);
    const Bytes info = b.subspan(kFileHeader);
    if (readLe32(info, 0) != kInfoHeader || readLe32(info, 16) != 0 || readLe16(info, 12) != 1)
        return {};
    const auto w = static_cast<std::int32_t>(readLe32(info, 4));
    const auto h = static_cast<std::int32_t>(readLe32(info, 8));
    const int bpp = readLe16(info, 14);
    // A negative height, meaning rows stored top-down, is declined here too. The limit of 0x4000 a
    // side keeps stride times height at no more than 49,152 x 16,384 bytes.
    if (w <= 0 || h <= 0 || w > 0x4000 || h > 0x4000 || (bpp != 1 && bpp != 24))
        return {};
    QRgb palette[2] = {0, 0};
    if (bpp == 1) {
        // In a bitmap header 0 colours used means the full palette for the depth, which at 1 bpp
        // is two entries, the same as an explicit 2.
        const std::uint32_t used = readLe32(info, 32);
        if ((used != 0 && used != 2) || !rangeInside(kFileHeader + kInfoHeader, kPalette1, b.size()))
            return {};
        for (int i = 0; i < 2; ++i) {
            const std::size_t e = kFileHeader + kInfoHeader + 4 * static_cast<std::size_t>(i);
            palette[i] = qRgb(b[e + 2], b[e + 1], b[e]);
        }
    }
    const std::size_t stride = rowStride(w, bpp);
    // Checked before the picture is made, so the row pointers below stay within the stored bytes
    // even when the header gives a size larger than the data.
    if (!rangeInside(pixelsAt, stride * static_cast<std::size_t>(h), b.size()))
        return {};
    handled = true;
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = b.data() + pixelsAt + stride * static_cast<std::size_t>(h - 1 - y);
        auto* dst = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (bpp == 1) {
            // The leftmost pixel is the highest bit of its byte: x = 10 is read from byte 1,
            // shifted right by 7 - 2 = 5.
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        } else {
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
    }
    return picture;
}

} // namespace

QByteArray pictureToStored(const QImage& picture)
{
    QByteArray out;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return out; // an empty picture has no bitmap to stream
    const QImage rgb = asRgb32(picture);
    const int w = rgb.width();
    const int h = rgb.height();
    // The depth is chosen from the pixels, not from the picture's format.
    if (onlyInkAndBackground(rgb)) {
        std::uint8_t* rows = startBitmap(out, w, h, 1);
        const std::size_t stride = rowStride(w, 1);
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            std::uint8_t* dst = rows + stride * static_cast<std::size_t>(h - 1 - y);
            // Only ink sets a bit, selecting palette entry 1. For x = 10 that is 0x80 >> 2 = 0x20
            // in byte 1.
            for (int x = 0; x < w; ++x)
                if (isInk(line[x]))
                    dst[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
        }
        return out;
    }
    std::uint8_t* rows = startBitmap(out, w, h, 24);
    const std::size_t stride = rowStride(w, 24);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* dst = rows + stride * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
            dst[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            dst[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
    }
    return out;
}

// Turns the packed order into bitmap rows. A packed byte holds eight pixels of one column, the
// lowest bit topmost, and each band of w bytes covers eight rows. With w = 6, the pixel x = 2, y =
// 10 is bit 2 of byte 1 * 6 + 2 = 8.
QByteArray packedGlyphToStored(Bytes bytes, int w, int h)
{
    QByteArray out;
    if (w <= 0 || h <= 0)
        return out;
    std::uint8_t* rows = startBitmap(out, w, h, 1);
    const std::size_t stride = rowStride(w, 1);
    const std::size_t have = bytes.size();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = rows + stride * static_cast<std::size_t>(h - 1 - y);
        const std::size_t band = static_cast<std::size_t>(y >> 3) * static_cast<std::size_t>(w);
        const unsigned bit = 1u << (y & 7);
        if (band >= have)
            continue; // the rest of the glyph lies past the block: background
        // The bytes may end inside a band: with w = 8 and 12 bytes, the second band has only 4
        // columns to read, and the other 4 stay background.
        const std::size_t cols = std::min<std::size_t>(static_cast<std::size_t>(w), have - band);
        const std::uint8_t* src = bytes.data() + band;
        for (std::size_t x = 0; x < cols; ++x)
            if (src[x] & bit)
                dst[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
    return out;
}

QImage pictureFromStored(const QByteArray& stored)
{
    if (stored.isEmpty())
        return QImage();
    bool handled = false;
    QImage own = readOwnLayout(stored, handled);
    if (handled)
        return own;
    QImage img = QImage::fromData(stored, "BMP");
    if (img.isNull())
        return img;
    // Gives the same pixel format as readOwnLayout, so callers see one format whichever path
    // decoded the data.
    return img.convertToFormat(QImage::Format_RGB32);
}

PackedPicture ownPictureGlyph(const QByteArray& stored, int width, int height)
{
    const QImage picture = pictureFromStored(stored);
    PackedPicture packed;
    // Takes the smaller of the limit and the picture's own size, so the result may be smaller than
    // asked for. A null picture has size 0 and ends in the empty return below.
    packed.width = std::min(width, picture.width());
    packed.height = std::min(height, picture.height());
    if (picture.isNull() || packed.width <= 0 || packed.height <= 0)
        return {};
    packed.bytes = QByteArray(static_cast<qsizetype>(GlyphBytes(packed.width, packed.height)), '\0');
    PackGlyph(picture, packed.width,
              MutableBytes(reinterpret_cast<std::uint8_t*>(packed.bytes.data()),
                           static_cast<std::size_t>(packed.bytes.size())),
              0, packed.height);
    return packed;
}

} // namespace orvane
