/*
 * Checks the stored form of pictures, which is a BMP file in memory, in both directions.
 * pictureToStored writes one bit a pixel when a picture holds just ink and background, and 24 bits
 * otherwise; the tests read the header fields by offset, then read the pixels back with
 * pictureFromStored and with Qt's own BMP reader. Damaged data and the direct route from packed
 * glyph bytes are covered too.
 */
#include "fonts/StoredPicture.h"
#include "fonts/GlyphPacking.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace orvane;

namespace {

std::uint32_t le32(const QByteArray& b, int at)
{
    // Each byte goes through uint8_t because char may be signed: 0xFF would widen to -1 and set
    // all the higher bits. The top byte is widened to 32 bits unsigned so that its shift by 24
    // can't reach an int's sign bit.
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
           (static_cast<std::uint8_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}
int le16(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

void expectSamePixels(const QImage& got, const QImage& want, const char* what)
{
    // The size comes first, as the loops read both pictures at the same coordinates. The mask
    // leaves out alpha, which is no part of the stored colours.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(got.pixel(x, y) & 0xFFFFFFu, want.pixel(x, y) & 0xFFFFFFu) << what << " at " << x << "," << y;
}

TEST(StoredPicture, TwoColourPicturesGoAsOneBitWithTheFixedPalette)
{
    for (int w : {1, 7, 8, 9, 31, 32, 33, 255}) {
        for (int h : {1, 8, 13}) {
            QImage p(w, h, QImage::Format_RGB32);
            p.fill(kBackground);
            // Ink starts one column further right on each row and repeats every three rows. The
            // bottom row's first pixel is therefore ink at heights 1 and 13 but background at 8,
            // which tries both values of the file's first bit.
            for (int y = 0; y < h; ++y)
                for (int x = (y % 3); x < w; x += 3)
                    p.setPixel(x, y, kInk);
            const QByteArray s = pictureToStored(p);
            ASSERT_GE(s.size(), 62);
            EXPECT_EQ(s.left(2), QByteArray("BM"));
            EXPECT_EQ(le32(s, 2), static_cast<std::uint32_t>(s.size()));
            EXPECT_EQ(le32(s, 10), 62u);
            EXPECT_EQ(le32(s, 14), 40u);
            EXPECT_EQ(static_cast<int>(le32(s, 18)), w);
            EXPECT_EQ(static_cast<int>(le32(s, 22)), h); // positive: bottom-up rows
            EXPECT_EQ(le16(s, 28), 1);
            EXPECT_EQ(le32(s, 30), 0u);
            // Palette entries are blue, green, red and a zero byte: entry 0 is the background,
            // entry 1 ink. The length is given because the bytes contain zeros.
            EXPECT_EQ(s.mid(54, 8), QByteArray("\xFF\x00\xFF\x00\x00\x00\x00\x00", 8));
            // Rows are padded to 32 bits: width 32 takes 4 bytes, width 33 takes 8.
            const int stride = (w + 31) / 32 * 4;
            EXPECT_EQ(s.size(), 62 + stride * h);
            // Bottom row first: the last picture row's first pixel is the file's first bit.
            EXPECT_EQ((static_cast<std::uint8_t>(s[62]) & 0x80) != 0, p.pixel(0, h - 1) == kInk);
            expectSamePixels(pictureFromStored(s), p, "own reader");
            expectSamePixels(QImage::fromData(s, "BMP").convertToFormat(QImage::Format_RGB32), p, "Qt reader");
        }
    }
}

TEST(StoredPicture, OtherPicturesGoAs24BitWithExactColours)
{
    std::mt19937 rng(7);
    for (int w : {1, 2, 3, 5, 17}) {
        QImage p(w, 6, QImage::Format_RGB32);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < w; ++x)
                p.setPixel(x, y, qRgb(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF));
        // Also neither ink nor background, so even the one-pixel-wide picture can't qualify for
        // the 1-bit form.
        p.setPixel(0, 0, qRgb(1, 1, 1)); // near black stays near black
        const QByteArray s = pictureToStored(p);
        EXPECT_EQ(le16(s, 28), 24);
        EXPECT_EQ(le32(s, 10), 54u);
        // 14 + 40 header bytes and no palette; each row is padded to 4 bytes, so width 5 takes 16
        // rather than 15.
        EXPECT_EQ(s.size(), 54 + (w * 3 + 3) / 4 * 4 * 6);
        expectSamePixels(pictureFromStored(s), p, "own reader");
        expectSamePixels(QImage::fromData(s, "BMP").convertToFormat(QImage::Format_RGB32), p, "Qt reader");
        EXPECT_FALSE(isInk(pictureFromStored(s).pixel(0, 0)));
    }
    // Other formats are taken by their colours.
    QImage indexed(3, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), kInk});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    indexed.setPixel(2, 0, 0);
    expectSamePixels(pictureFromStored(pictureToStored(indexed)), indexed.convertToFormat(QImage::Format_RGB32),
                     "indexed");
}

TEST(StoredPicture, ReadsBitmapsWrittenByOthers)
{
    QImage p(5, 4, QImage::Format_RGB32);
    p.fill(qRgb(12, 200, 7));
    p.setPixel(4, 3, kInk);
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_Mono, QImage::Format_Indexed8}) {
        const QImage src = p.convertToFormat(f);
        QByteArray qtForm;
        QBuffer buf(&qtForm);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, "BMP"));
        // Compared with src, not p: the conversion to Mono may already have changed the colours.
        expectSamePixels(pictureFromStored(qtForm), src.convertToFormat(QImage::Format_RGB32), "Qt-written");
    }
    EXPECT_TRUE(pictureFromStored(QByteArray()).isNull());
    EXPECT_TRUE(pictureFromStored(QByteArray("BM\x01\x02", 4)).isNull());
    EXPECT_TRUE(pictureToStored(QImage()).isEmpty());
}

TEST(StoredPicture, TruncatedOrLyingHeadersAreNotReadPastTheData)
{
    QImage p(9, 9, QImage::Format_RGB32);
    p.fill(kInk);
    const QByteArray s = pictureToStored(p);
    for (int cut = 0; cut < s.size(); cut += 5)
        (void)pictureFromStored(s.left(cut)); // must not read past the cut (run under ASan)
    QByteArray huge = s;
    huge[22] = '\xFF';
    huge[23] = '\xFF'; // height 65535 with 9 rows of data
    (void)pictureFromStored(huge);
    // Makes the pixel offset 0xFFF0, far beyond the 98 bytes this picture takes (62 + 9 rows of
    // 4).
    QByteArray offsetPast = s;
    offsetPast[10] = '\xF0';
    offsetPast[11] = '\xFF';
    (void)pictureFromStored(offsetPast);
    // And the intact form still reads.
    EXPECT_EQ(pictureFromStored(s).pixel(8, 8), kInk);
}

TEST(StoredPicture, PackedGlyphFormEqualsTheFormOfItsUnpackedPicture)
{
    std::mt19937 rng(99);
    for (int w = 1; w <= 40; ++w) {
        for (int h = 1; h <= 33; h += (h < 17 ? 1 : 4)) {
            const std::size_t n = GlyphBytes(w, h);
            std::vector<std::uint8_t> bytes(n);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(rng());
            // Bytes missing from a short span must count the same on both routes, down to no bytes
            // at all.
            for (std::size_t have : {n, n / 2, std::size_t{0}}) {
                const Bytes span(bytes.data(), have);
                ASSERT_EQ(packedGlyphToStored(span, w, h), pictureToStored(UnpackGlyph(span, w, h)))
                    << w << "x" << h << " with " << have << " bytes";
            }
        }
    }
    EXPECT_TRUE(packedGlyphToStored(Bytes(), 0, 8).isEmpty());
    EXPECT_TRUE(packedGlyphToStored(Bytes(), 8, 0).isEmpty());
}

} // namespace
