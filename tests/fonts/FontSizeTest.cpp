#include "fonts/FontWriter.h"

#include "fonts/FontRecordFixtures.h"
#include "fonts/StoredPicture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

struct RowSpec {
    std::int32_t offset;
    std::int32_t width;
    std::int32_t present;
};

std::vector<CharRecord> rowsOf(const std::vector<RowSpec>& specs, int height)
{
    std::vector<CharRecord> rows;
    for (std::size_t c = 0; c < specs.size(); ++c) {
        CharRecord r;
        r.Index = static_cast<std::int32_t>(c);
        r.Offset = specs[c].offset;
        r.CharWidth = specs[c].width;
        r.CharHeight = height;
        r.CharPresent = specs[c].present;
        QImage picture(std::max(1, specs[c].width), height, QImage::Format_RGB32);
        picture.fill(kBackground);
        r.Data = pictureToStored(picture);
        rows.push_back(r);
    }
    return rows;
}

// The numbers the size meter shows are the writer's own: for each list, T and A
// as measured equal what the writer computes, and the writer refuses exactly
// the lists the meter shows in red.
struct SizeCase {
    const char* name;
    int height;
    std::uint16_t dataSize;
    std::vector<RowSpec> rows;
    std::int64_t total;
    std::int64_t available;
};

const SizeCase kCases[] = {
    // Height 12: two bands. Glyphs from 8 without gaps, the last code kept: T = A - 8.
    {"read_as_is", 12, 36, {{8, 3, 1}, {14, 4, 1}, {22, 2, 1}, {26, 5, 1}}, 28, 36},
    // A character reduced to width 1 gives back (w - 1) x 2 bytes.
    {"one_reduced", 12, 36, {{8, 1, 1}, {14, 4, 1}, {22, 2, 1}, {26, 5, 1}}, 24, 36},
    // An absent row that keeps its width counts in T: T = A passes.
    {"equal_passes", 8, 18, {{0, 8, 0}, {8, 3, 1}, {11, 2, 1}, {13, 5, 1}}, 18, 18},
    // One column more than fits.
    {"one_over", 8, 18, {{0, 9, 0}, {8, 3, 1}, {11, 2, 1}, {13, 5, 1}}, 19, 18},
    // No offset above 0: no kept character, A is 0.
    {"nothing_kept", 8, 0, {{0, 2, 1}, {0, 3, 1}}, 5, 0},
    // The kept character's width counts in A as it is now.
    {"kept_widened", 16, 30, {{8, 3, 1}, {14, 4, 1}, {22, 6, 1}}, 26, 34},
};

class FontSizeAgainstWriter : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FontSizeAgainstWriter, MeasuresWhatTheWriterComputes)
{
    const SizeCase& c = GetParam();
    const FontEntry entry = entryWith(c.dataSize);
    const GlyphTableHeader header =
        headerWith({0, static_cast<std::uint8_t>(c.height), static_cast<std::uint16_t>(c.rows.size() - 1), 0x40, 0x80});
    const std::vector<CharRecord> rows = rowsOf(c.rows, c.height);

    const FontSize size = measureFont(entry, header, rows);
    ASSERT_EQ(size.kind, FontSize::Kind::Proportional);
    EXPECT_EQ(size.total, c.total);
    EXPECT_EQ(size.available, c.available);

    const FontLayout layout = layoutFont(entry, header, rows);
    EXPECT_EQ(layout.total, size.total);
    EXPECT_EQ(layout.available, size.available);
    EXPECT_EQ(layout.status == FontLayoutStatus::TooLarge, !size.fits());
}

INSTANTIATE_TEST_SUITE_P(Lists, FontSizeAgainstWriter, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FontSize, TellsFixedWidthAndUnreadVariantsApart)
{
    const std::vector<CharRecord> rows = rowsOf({{0, 5, 1}, {5, 5, 1}}, 8);
    EXPECT_EQ(measureFont(entryWith(10), headerWith({5, 8, 1, 0, 0x80}), rows).kind, FontSize::Kind::Fixed);
    EXPECT_EQ(measureFont(entryWith(10, 0), headerWith({0, 8, 1, 0x40, 0x80}), rows).kind, FontSize::Kind::NoVariant);
    EXPECT_EQ(measureFont(entryWith(10), headerWith({0, 8, 1, 0x40, 0}), rows).kind, FontSize::Kind::NoVariant);
}

} // namespace
