/*
 * Checks reading one variant of a font out of a firmware image, and loading the rows into a
 * character list. A small image with a fixed and a proportional variant is built and written to a
 * temporary file, and a session gets a directory of three fonts that point into it. readVariant
 * then runs through a table of font and variant numbers, where the status, the row count and the
 * block size in the returned entry are compared.
 */
#include "fonts/VariantReading.h"
#include "fonts/ListReading.h"

#include "fonts/FontImageBuilder.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FontImageBuilder;
using test::SlotSpec;

FontEntry entryOf(const SlotSpec& spec) { return FontEntry::fromBytes(bytesOf(test::slotBytes(spec))); }

// Variant 0 fixed 8x8 with 4 codes in 32 bytes; variant 2 proportional with 3
// codes, its last glyph (7 wide, 16 high) at 20, so its block is 34 bytes.
QByteArray image()
{
    // Glyph bits are packed without padding between rows: 5 x 16 is 80 bits, 10 bytes, which gives
    // the offsets 0, 10 and 20. The last, 7 x 16, is 112 bits or 14 bytes, so the block ends at 20
    // + 14 = 34. In the fixed variant 4 glyphs of 8 bytes make 32.
    FontImageBuilder b(0x1000, '\xFF');
    b.header(0x800, {8, 8, 3, 0, 0xA00});
    b.header(0x900, {0, 16, 2, 0x940, 0xB00});
    b.table(0x940, {{1, 5, 0}, {0, 5, 10}, {1, 7, 20}});
    b.header(0xC10, {0, 16, 2, 0x940, 0}); // proportional without a block
    return b.bytes();
}

TEST(VariantReading, EachOutcomeAndTheSizeTheBlockIsReadWith)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FirmwareImage file(test::writeFile(dir, "image.bin", image()));
    ASSERT_TRUE(file.open().ok());

    FontSession session;
    // The five numbers in braces are the variants' header offsets, 0 for a variant the font lacks.
    // All three fonts share the header at 0x800, so what sets the second and third apart there is
    // their Mark1 of 0 and DataSize of 0.
    session.setDirectory({{entryOf({"Alpha", 1, 1, 32, {0x800, 0, 0x900, 0xC10, 0}}), "Alpha", 2},
                          {entryOf({"NoMark", 0, 1, 32, {0x800, 0, 0x900, 0, 0}}), "NoMark", 3},
                          {entryOf({"NoSize", 1, 1, 0, {0x800, 0, 0, 0, 0}}), "NoSize", 4}});
    ASSERT_EQ(session.FontCount, 3);

    using S = VariantRead::Status;
    struct Case {
        const char* what;
        int font;
        int variant;
        S status;
        std::size_t rows;
        std::uint16_t dataSize; // of the entry returned
    };
    const Case cases[] = {
        {"fixed: the slot's own size", 0, 0, S::Filled, 4, 32},
        {"proportional: the size computed from its table", 0, 2, S::Filled, 3, 34},
        {"a variant without an offset", 0, 1, S::NoVariant, 0, 0},
        {"a number past the five variants", 0, 5, S::NoVariant, 0, 0},
        {"a negative number", 0, -1, S::NoVariant, 0, 0},
        {"a position past the directory", 3, 0, S::NoFont, 0, 0},
        {"no font chosen", -1, 0, S::NoFont, 0, 0},
        {"fixed with Mark1 0", 1, 0, S::Unreadable, 0, 32},
        {"proportional with Mark1 0", 1, 2, S::Unreadable, 0, 32},
        {"fixed with DataSize 0", 2, 0, S::Unreadable, 0, 0},
        {"proportional without a block", 0, 3, S::Unreadable, 0, 32},
    };
    for (const Case& c : cases) {
        const VariantRead r = readVariant(file, session, c.font, c.variant);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.rows.size(), c.rows) << c.what;
        // The other outcomes return no entry worth comparing, so the 0 in their table rows is not
        // checked.
        if (r.status == S::Filled || r.status == S::Unreadable) {
            EXPECT_EQ(r.entry.DataSize(), c.dataSize) << c.what;
        }
    }
    // No read changes the directory: a fixed variant read after the
    // proportional one still gets its own 32 bytes.
    EXPECT_EQ(session.CompactDirectory[0].DataSize(), 32);
    EXPECT_EQ(readVariant(file, session, 0, 0).entry.DataSize(), 32);
    // Never opened, so the same font and variant that were just read now give NotOpen.
    FirmwareImage none;
    EXPECT_EQ(readVariant(none, session, 0, 0).status, S::NotOpen);
}

TEST(VariantReading, RowsReplaceWhatTheListHeld)
{
    FontSession session;
    CharRecord stale;
    stale.Index = 9;
    session.characters.appendAndPost(stale);
    std::vector<CharRecord> rows(3);
    for (int i = 0; i < 3; ++i)
        rows[static_cast<std::size_t>(i)].Index = i;
    // The stale row must go: appending would leave 4 rows, with Index 9 in front.
    loadRows(session.characters, rows);
    ASSERT_EQ(session.characters.recordCount(), 3);
    EXPECT_EQ(session.characters.at(0).Index, 0);
    EXPECT_EQ(session.characters.at(2).Index, 2);
}

} // namespace
} // namespace orvane
