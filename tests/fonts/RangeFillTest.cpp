#include "fonts/RangeFill.h"

#include "fonts/GlyphFixtures.h"

#include <QFontMetrics>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr int kHeight = 14;

RenderOptions fillOptions(bool fixed, std::int32_t width)
{
    RenderOptions o;
    o.font = dejaVuSans(11);
    o.gaps = {1, 1, 0};
    o.simbolFixed = fixed;
    o.simbolWidth = width;
    return o;
}

QImage drawn(std::uint8_t simbol, const RenderOptions& o)
{
    QImage img;
    RenderSimbol(img, kHeight, simbol, o);
    return img;
}

struct FillCase {
    const char* name;
    int lastCode; // the variant holds codes 0 to lastCode
    std::uint8_t from, to;
    std::uint8_t start;
    bool fixed;
    int lastFound; // the current row's Index afterwards
    int stored;
};

class RangeFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RangeFill, DrawsConsecutiveCharactersIntoTheRowsOfTheCodes)
{
    const FillCase& c = GetParam();
    constexpr int kFixedWidth = 7;
    CharacterList list;
    fillList(list, 0, c.lastCode, kFixedWidth, kHeight, c.fixed);
    const std::vector<CharRecord> before = list.records();
    const RenderOptions o = fillOptions(c.fixed, c.fixed ? kFixedWidth : 0);
    QSignalSpy posts(&list, &CharacterList::afterPost);

    const RangeFillResult r = FillRange(list, c.from, c.to, c.start, kHeight, o);

    EXPECT_EQ(r.stored, c.stored);
    EXPECT_EQ(r.skipped, c.to - c.from + 1 - c.stored);
    EXPECT_EQ(posts.count(), c.stored);                    // each row posted on its own
    ASSERT_EQ(int(list.records().size()), c.lastCode + 1); // rows are never added
    ASSERT_TRUE(list.hasRow(r.lastRow));
    EXPECT_EQ(list.at(r.lastRow).Index, c.lastFound);
    for (int code = 0; code <= c.lastCode; ++code) {
        const CharRecord& row = list.at(code);
        ASSERT_EQ(row.Index, code);
        if (code < c.from || code > c.to) {
            EXPECT_EQ(row.Data, before[code].Data) << code;
            continue;
        }
        const auto simbol = std::uint8_t(c.start + (code - c.from));
        const QImage expected = drawn(simbol, o);
        const QImage got = pictureOf(row);
        EXPECT_TRUE(samePixels(got, expected)) << "code " << code << " simbol " << int(simbol);
        EXPECT_EQ(row.CharWidth, c.fixed ? kFixedWidth : expected.width()) << code;
        if (c.fixed) {
            EXPECT_EQ(got.size(), QSize(kFixedWidth, kHeight));
        }
        EXPECT_EQ(row.CharHeight, kHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeFill,
                         ::testing::Values(
                             // А..Я (0xC0..0xDF) into 0x80..0x9F
                             FillCase{"CyrillicCapitals", 0xFF, 0x80, 0x9F, 0xC0, false, 0x9F, 32},
                             // start a, end b: the end character does not limit the fill, a..p
                             FillCase{"EndCharacterDoesNotLimit", 0xFF, 0x10, 0x1F, 'a', false, 0x1F, 16},
                             // 0xF0..0xFF, then 0x00..0x0F
                             FillCase{"StartCharacterWraps", 0xFF, 0x40, 0x5F, 0xF0, false, 0x5F, 32},
                             // only the rows the variant has; the current row ends on the last one
                             FillCase{"CodesBeyondTheVariantSkipped", 0x7F, 0x70, 0xFF, 'A', false, 0x7F, 16},
                             FillCase{"FixedWidthKeepsWidths", 0x7F, 0x30, 0x3F, '0', true, 0x3F, 16},
                             // the 16-bit counter passes 0xFF and the fill ends
                             FillCase{"LastCodeFF", 0xFF, 0xFE, 0xFF, 'x', false, 0xFF, 2}),
                         [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

TEST(RangeFill, CyrillicCapitalsComeFromWindows1251)
{
    // Codes 0x80..0x9F get the letters U+0410..U+042F: their widths are those
    // letters' advances plus the left gap, and no two neighbours look alike.
    CharacterList list;
    fillList(list, 0x80, 0x9F, 7, kHeight, false);
    const RenderOptions o = fillOptions(false, 0);
    FillRange(list, 0x80, 0x9F, 0xC0, kHeight, o);
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(drawingFont(o.font), &device);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(list.at(k).CharWidth, metrics.horizontalAdvance(QChar(0x0410 + k)) + 1) << k;
        if (k + 1 < 32) {
            EXPECT_NE(list.at(k).Data, list.at(k + 1).Data) << k;
        }
    }
}

TEST(RangeFill, ARangeOutsideTheVariantChangesNothing)
{
    CharacterList list;
    fillList(list, 0, 0x1F, 7, kHeight, false);
    QSignalSpy posts(&list, &CharacterList::afterPost);
    const RangeFillResult r = FillRange(list, 0x40, 0x4F, 'A', kHeight, fillOptions(false, 0));
    EXPECT_EQ(r.stored, 0);
    EXPECT_EQ(r.skipped, 16);
    EXPECT_EQ(posts.count(), 0);
    EXPECT_EQ(r.lastRow, -1); // no row to show
    // first code above the last: no pass at all
    EXPECT_EQ(FillRange(list, 0x10, 0x0F, 'A', kHeight, fillOptions(false, 0)).skipped, 0);
    EXPECT_EQ(posts.count(), 0);
}

// Rows 0 pixels high get no picture, but each character keeps its advance and
// gaps as its width, as it does at any other height.
TEST(RangeFill, RowsOfHeightZeroKeepTheWidthOfTheirCharacters)
{
    CharacterList list;
    fillList(list, 0x40, 0x4F, 7, 0, false);
    const RenderOptions o = fillOptions(false, 0);
    ASSERT_EQ(FillRange(list, 0x41, 0x43, 'W', 0, o).stored, 3);
    for (int code = 0x41; code <= 0x43; ++code) {
        SCOPED_TRACE(code);
        const CharRecord& row = list.at(code - 0x40);
        const auto simbol = static_cast<std::uint8_t>('W' + code - 0x41);
        EXPECT_GT(renderedWidth(simbol, o), 0);
        EXPECT_EQ(row.CharWidth, renderedWidth(simbol, o));
        EXPECT_EQ(row.CharHeight, 0);
    }
}

TEST(RangeFill, ARangeUpToTheLastSixteenBitCodeEnds)
{
    CharacterList list;
    fillList(list, 0xFFF0, 0xFFFF, 7, kHeight, false);
    const std::vector<CharRecord> before = list.records();
    const RangeFillResult r = FillRange(list, 0xFFFC, 0xFFFF, 0xFE, kHeight, fillOptions(false, 0));
    EXPECT_EQ(r.stored, 4);
    EXPECT_EQ(r.skipped, 0);
    ASSERT_TRUE(list.hasRow(r.lastRow));
    EXPECT_EQ(list.at(r.lastRow).Index, 0xFFFF);
    for (int row = 0; row < 16; ++row)
        EXPECT_EQ(list.at(row).Data == before[static_cast<std::size_t>(row)].Data, row < 0xC) << row;
}

} // namespace

// Past 256 codes the characters come round again: each row holds, byte for
// byte, the stored form of its character drawn on its own, whichever round it
// is in, and a row whose code is missing is passed over in every round.
TEST(RangeFill, CharactersThatComeRoundAgainAreStoredAsDrawnAlone)
{
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed" : "proportional");
        CharacterList list;
        fillList(list, 0x100, 0x357, 7, kHeight, fixed);
        const RenderOptions o = fillOptions(fixed, fixed ? 7 : 0);
        const RangeFillResult r = FillRange(list, 0x0F0, 0x357, 0x30, kHeight, o);
        EXPECT_EQ(r.stored, 0x258);
        EXPECT_EQ(r.skipped, 0x10);
        for (int code = 0x100; code <= 0x357; ++code) {
            const CharRecord& row = list.at(code - 0x100);
            const auto simbol = static_cast<std::uint8_t>(0x30 + (code - 0x0F0));
            const QImage expected = drawn(simbol, o);
            ASSERT_EQ(row.Data, pictureToStored(expected)) << code;
            EXPECT_EQ(row.CharWidth, fixed ? 7 : expected.width()) << code;
            EXPECT_TRUE(row.Glyph.isEmpty()) << code;
        }
    }
}
