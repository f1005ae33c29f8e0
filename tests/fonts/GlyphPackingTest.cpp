#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace orvane;

namespace {

// The obvious pixel-by-pixel form of the packing, for checking the real one.
bool referenceBit(const std::vector<std::uint8_t>& bytes, int w, int x, int y)
{
    const std::size_t at = static_cast<std::size_t>(y / 8) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    return at < bytes.size() && ((bytes[at] >> (y % 8)) & 1) != 0;
}

TEST(GlyphBytes, IsWidthTimesBands)
{
    struct Case {
        int w, h;
        std::size_t bytes;
    };
    const Case cases[] = {{3, 10, 6}, {8, 16, 16}, {8, 8, 8}, {5, 16, 10}, {7, 16, 14}, {1, 1, 1},
                          {2, 9, 4},  {0, 16, 0},  {8, 0, 0}, {-1, 8, 0},  {8, -3, 0},  {255, 255, 255 * 32}};
    for (const Case& c : cases)
        EXPECT_EQ(GlyphBytes(c.w, c.h), c.bytes) << c.w << "x" << c.h;
}

TEST(UnpackGlyph, Width3Height10LayoutByteForByte)
{
    // Pixel (0,0) is bit 0 of byte 0, (0,7) bit 7 of byte 0, (2,0) bit 0 of byte 2,
    // (1,9) bit 1 of byte 4; the padding bits 2..7 of bytes 3..5 are ignored.
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<int, int>> ink;
    };
    const Case cases[] = {
        {{0x01, 0, 0, 0, 0, 0}, {{0, 0}}},         {{0x80, 0, 0, 0, 0, 0}, {{0, 7}}}, {{0, 0, 0x01, 0, 0, 0}, {{2, 0}}},
        {{0, 0, 0, 0, 0x02, 0}, {{1, 9}}},         {{0, 0, 0, 0x01, 0, 0}, {{0, 8}}}, {{0, 0, 0, 0xFC, 0xFC, 0xFC}, {}},
        {{0, 0, 0, 0xFF, 0, 0}, {{0, 8}, {0, 9}}},
    };
    for (const Case& c : cases) {
        const QImage p = UnpackGlyph(Bytes(c.bytes), 3, 10);
        ASSERT_EQ(p.size(), QSize(3, 10));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 3; ++x) {
                const bool want = std::find(c.ink.begin(), c.ink.end(), std::make_pair(x, y)) != c.ink.end();
                EXPECT_EQ(p.pixel(x, y), want ? kInk : kBackground) << x << "," << y;
            }
        std::vector<std::uint8_t> packed(6, 0);
        PackGlyph(p, 3, MutableBytes(packed), 0, 10);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(packed[i], i < 3 ? c.bytes[i] : (c.bytes[i] & 0x03)) << "byte " << i;
    }
}

TEST(UnpackGlyph, Height8And12Bits)
{
    const std::vector<std::uint8_t> b{0x01, 0x80, 0xFF, 0};
    const QImage p = UnpackGlyph(Bytes(b), 4, 8);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(p.pixel(0, y), y == 0 ? kInk : kBackground);
        EXPECT_EQ(p.pixel(1, y), y == 7 ? kInk : kBackground);
        EXPECT_EQ(p.pixel(2, y), kInk);
        EXPECT_EQ(p.pixel(3, y), kBackground);
    }
    // Height 12: band 1 holds rows 8..11 in bits 0..3, bits 4..7 are ignored.
    const std::vector<std::uint8_t> t{0, 0xF5};
    const QImage q = UnpackGlyph(Bytes(t), 1, 12);
    ASSERT_EQ(q.height(), 12);
    const bool want[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.pixel(0, 8 + i), want[i] ? kInk : kBackground);
}

TEST(UnpackGlyph, EmptySidesGiveANullPictureAndMissingBytesShowBackground)
{
    const std::vector<std::uint8_t> b{0xFF, 0xFF};
    EXPECT_TRUE(UnpackGlyph(Bytes(b), 0, 16).isNull());
    EXPECT_TRUE(UnpackGlyph(Bytes(b), 8, 0).isNull());
    // 4 wide, 16 high wants 8 bytes; only 2 exist.
    const QImage p = UnpackGlyph(Bytes(b), 4, 16);
    ASSERT_EQ(p.size(), QSize(4, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p.pixel(x, y), (x < 2 && y < 8) ? kInk : kBackground) << x << "," << y;
    const QImage none = UnpackGlyph(Bytes(), 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(none.pixel(x, y), kBackground);
}

TEST(PackGlyph, RoundTripsRandomGlyphsAgainstThePixelReference)
{
    std::mt19937 rng(12345);
    for (int w = 0; w <= 32; ++w) {
        for (int h = 0; h <= 33; ++h) {
            const std::size_t n = GlyphBytes(w, h);
            std::vector<std::uint8_t> bytes(n);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(rng());
            const QImage p = UnpackGlyph(Bytes(bytes), w, h);
            if (n == 0) {
                EXPECT_TRUE(p.isNull());
                continue;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(p.pixel(x, y) == kInk, referenceBit(bytes, w, x, y)) << w << "x" << h;
            // Packed inside a larger block at an offset: the glyph's bytes equal the
            // originals with padding rows cleared; bytes around it stay untouched.
            std::vector<std::uint8_t> block(n + 7, 0);
            PackGlyph(p, w, MutableBytes(block), 3, h);
            for (std::size_t i = 0; i < block.size(); ++i) {
                std::uint8_t want = 0;
                if (i >= 3 && i < 3 + n) {
                    const std::size_t band = (i - 3) / static_cast<std::size_t>(w);
                    const int rowsInBand = std::min(8, h - static_cast<int>(band) * 8);
                    want = bytes[i - 3] & static_cast<std::uint8_t>((1u << rowsInBand) - 1);
                }
                ASSERT_EQ(block[i], want) << w << "x" << h << " byte " << i;
            }
        }
    }
}

TEST(PackGlyph, InkOnlyWhenPureBlackAndOnlyInsideThePicture)
{
    QImage p(4, 4, QImage::Format_RGB32);
    p.fill(kBackground);
    p.setPixel(0, 0, qRgb(0, 0, 0));
    p.setPixel(1, 0, qRgb(1, 0, 0));    // not black
    p.setPixel(2, 0, qRgb(40, 40, 40)); // dark grey
    p.setPixel(3, 0, qRgb(0, 0, 1));
    p.setPixel(0, 3, qRgb(0, 0, 0));
    // Packed 6 wide and 16 high: columns 4, 5 and rows 4..15 lie outside the picture.
    std::vector<std::uint8_t> block(12, 0);
    PackGlyph(p, 6, MutableBytes(block), 0, 16);
    const std::vector<std::uint8_t> want{0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(block, want);

    // Set by OR: bits already set stay set.
    std::vector<std::uint8_t> pre(12, 0x40);
    PackGlyph(p, 6, MutableBytes(pre), 0, 16);
    EXPECT_EQ(pre[0], 0x49);
    EXPECT_EQ(pre[1], 0x40);

    // A picture wider than w: columns right of w are not looked at.
    QImage wide(8, 8, QImage::Format_RGB32);
    wide.fill(kInk);
    std::vector<std::uint8_t> narrow(2, 0);
    PackGlyph(wide, 2, MutableBytes(narrow), 0, 8);
    EXPECT_EQ(narrow, (std::vector<std::uint8_t>{0xFF, 0xFF}));

    // Other formats count by colour too (a 1-bpp picture with any palette order).
    QImage mono(3, 2, QImage::Format_Mono);
    mono.setColorTable({kInk, kBackground}); // index 0 is black here
    mono.fill(1);
    mono.setPixel(1, 0, 0);
    mono.setPixel(2, 1, 0);
    std::vector<std::uint8_t> fromMono(3, 0);
    PackGlyph(mono, 3, MutableBytes(fromMono), 0, 8);
    EXPECT_EQ(fromMono, (std::vector<std::uint8_t>{0x00, 0x01, 0x02}));
}

TEST(PackGlyph, NeverWritesOutsideTheBlock)
{
    QImage ink(8, 16, QImage::Format_RGB32);
    ink.fill(kInk);
    // Sentinel bytes around a span that is too short for the glyph.
    std::vector<std::uint8_t> storage(20, 0xAA);
    MutableBytes inner(storage.data() + 2, 5);
    std::fill(inner.begin(), inner.end(), 0);
#ifdef NDEBUG
    PackGlyph(ink, 8, inner, 1, 16);
    EXPECT_EQ(inner[0], 0);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(inner[i], 0xFF);
#endif
    PackGlyph(ink, 8, inner, 100, 0); // height 0: nothing to do, wherever o points
    EXPECT_EQ(storage[0], 0xAA);
    EXPECT_EQ(storage[1], 0xAA);
    for (std::size_t i = 7; i < storage.size(); ++i)
        EXPECT_EQ(storage[i], 0xAA) << i;
}

} // namespace

namespace {

// Packing a read glyph straight from its bytes gives what packing its picture
// gives, for every pair of glyph and write widths, heights across band edges,
// and glyphs cut short by their block.
TEST(RepackGlyph, MatchesPackingTheUnpackedPicture)
{
    std::mt19937 random(18);
    for (int gw = 0; gw <= 12; ++gw) {
        for (int w : {0, 1, gw / 2, gw, gw + 3}) {
            for (int h : {0, 1, 7, 8, 9, 12, 16, 17, 33}) {
                std::vector<std::uint8_t> glyph(GlyphBytes(gw, h));
                for (std::uint8_t& b : glyph)
                    b = static_cast<std::uint8_t>(random());
                for (std::size_t cut : {glyph.size(), glyph.size() / 2, std::size_t{0}}) {
                    const Bytes bytes(glyph.data(), cut);
                    std::vector<std::uint8_t> viaPicture(GlyphBytes(w, h) + 5, 0), direct(viaPicture.size(), 0);
                    PackGlyph(UnpackGlyph(bytes, gw, h), w, MutableBytes(viaPicture), 3, h);
                    RepackGlyph(bytes, gw, h, w, MutableBytes(direct), 3, h);
                    ASSERT_EQ(direct, viaPicture)
                        << "glyph width " << gw << ", width " << w << ", height " << h << ", cut " << cut;
                }
            }
        }
    }
}

} // namespace
