/*
 * Converts between a 32-bit picture and packed glyph bytes, one pixel at a time in both
 * directions. Both functions map row y to band y / 8 and bit y % 8, so a change to the layout in
 * one must be made in the other.
 */
#include "fonts/GlyphPacking.h"

#include "fonts/StoredPicture.h"

#include <cassert>

namespace orvane {

QImage UnpackGlyph(Bytes bytes, int w, int h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    QImage picture(w, h, QImage::Format_RGB32);
    const std::size_t have = bytes.size();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // With w = 10, row 13 lies in band 1, which starts at byte 10, and is tested with bit 5
        // (mask 0x20).
        const std::size_t bandStart = static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(w);
        const unsigned bit = 1u << (y % 8);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = bandStart + static_cast<std::size_t>(x);
            line[x] = (at < have && (bytes[at] & bit)) ? kInk : kBackground;
        }
    }
    return picture;
}

void PackGlyph(const QImage& picture, int w, MutableBytes block, std::size_t o, int paddedHeight)
{
    if (w <= 0 || paddedHeight <= 0 || picture.isNull())
        return;
    // A paddedHeight of 12 becomes 16, so a picture taller than 12 rows has its rows 12 to 15
    // packed as well.
    const int padded = (paddedHeight + 7) / 8 * 8;
    // Vanishes when NDEBUG is defined; the check before each write stays.
    assert(rangeInside(o, GlyphBytes(w, padded), block.size()));
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const int cols = std::min(w, rgb.width());
    const int rows = std::min(padded, rgb.height());
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const std::size_t bandStart = o + static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(w);
        const auto bit = static_cast<std::uint8_t>(1u << (y % 8));
        for (int x = 0; x < cols; ++x) {
            if (!isInk(line[x]))
                continue;
            const std::size_t at = bandStart + static_cast<std::size_t>(x);
            if (at < block.size())
                block[at] |= bit;
        }
    }
}

} // namespace orvane
