/*
 * Runs the glyph readers on small firmware images built in memory and checks the rows, pictures,
 * sizes and return codes that come out. The fixture tests write an image to a temporary directory,
 * wrap it in a FirmwareImage and pass it to the fixed or proportional reader with an entry and a
 * header decoded from specs, not from the file. The reader fills the shared character list and, on
 * success, the loaded copies of entry and header, which the tests then inspect. The other tests
 * call the size and row functions directly on byte arrays, with no file or list.
 */
#include "fonts/GlyphTableReader.h"
#include "fonts/GlyphPacking.h"
#include "fonts/ListReading.h"
#include "fonts/StoredPicture.h"

#include "fonts/FontImageBuilder.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace orvane;
using namespace orvane::test;

namespace {

// Encodes the spec to bytes and decodes it again, so the tests get their headers through the same
// fromBytes and can compare raw bytes afterwards.
GlyphTableHeader headerOf(const HeaderSpec& h) { return GlyphTableHeader::fromBytes(bytesOf(headerBytes(h))); }
FontEntry entryOf(const SlotSpec& s) { return FontEntry::fromBytes(bytesOf(slotBytes(s))); }

// Whether a row's picture is exactly the unpacked glyph of `bytes`.
void expectPicture(const CharRecord& r, const QByteArray& bytes, int w, int h)
{
    // The expected picture comes from UnpackGlyph itself, so this checks which bytes and
    // dimensions a row was given, not the unpacking.
    const QImage want = UnpackGlyph(bytesOf(bytes), w, h);
    const QImage got = pictureOf(r);
    // The sizes must agree before the loops below ask for pixels. A failed ASSERT leaves only this
    // helper; the calling test goes on with its next statement.
    ASSERT_EQ(got.size(), want.size()) << "code " << r.Index;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "code " << r.Index << " at " << x << "," << y;
}

// Fills n bytes with values that depend on both code and position: code 1 starts 38, 49, 60. Since
// 37 is odd, two codes below 256 differ at every position, so a glyph taken from the wrong place
// does not match.
QByteArray patternGlyph(int code, std::size_t n)
{
    QByteArray b(static_cast<qsizetype>(n), '\0');
    for (std::size_t i = 0; i < n; ++i)
        b[static_cast<qsizetype>(i)] = static_cast<char>((code * 37 + static_cast<int>(i) * 11 + 1) & 0xFF);
    return b;
}

// Holds what a read writes to. A new fixture is built for each test, so the list and the loaded
// copies start fresh, and the temporary directory outlives the FirmwareImage objects local to a
// test body.
class ReaderTest : public ::testing::Test {
protected:
    // Uses one file name for each image, so a second call within a test replaces the first image.
    // The loops that call it repeatedly let the previous FirmwareImage go out of scope first.
    QString write(const QByteArray& image) { return writeFile(dir, "image.bin", image); }
    QTemporaryDir dir;
    CharacterList list;
    FontEntry loadedEntry;
    GlyphTableHeader loadedHeader;
};

TEST_F(ReaderTest, Fixed8x16With256CodesLaysGlyphsInCodeOrder)
{
    // The offsets leave gaps between header and block, so a read from the wrong base does not land
    // on glyph data by chance.
    const std::uint32_t headerAt = 0x100, blockAt = 0x200;
    QByteArray block;
    for (int c = 0; c < 256; ++c)
        block += patternGlyph(c, 16);
    SlotSpec s{"Fixed", 1, 1, 4096, {headerAt, 0, 0, 0, 0}};
    // The third value is the last code, not a count: 255 gives 256 rows. A table offset of 0 marks
    // the header as fixed width. The values 7, 8 and 9 go into the unused bytes so that the raw
    // comparison at the end would notice if they were dropped.
    HeaderSpec h{8, 16, 255, 0, blockAt, {7, 8, 9}};
    FontImageBuilder image;
    image.header(headerAt, h).put(blockAt, block);
    FirmwareImage file(write(image.bytes()));
    ASSERT_TRUE(file.open().ok());

    const FontEntry entry = entryOf(s);
    const GlyphTableHeader header = headerOf(h);
    ASSERT_EQ(ReadFixedGlyphs(entry, header, file, list, loadedEntry, loadedHeader), 0);
    ASSERT_EQ(list.recordCount(), 256);
    const CharRecord& a = list.at(0x41);
    EXPECT_EQ(a.Index, 0x41);
    // An 8x16 glyph takes 8 columns of 2 bytes, 16 in all, and code 0x41 is 65, so its glyph
    // starts at 65 * 16 = 1040.
    EXPECT_EQ(a.Offset, 1040);
    EXPECT_EQ(a.CharCode.toString(), QStringLiteral("A (0x41)"));
    EXPECT_EQ(a.CharWidth, 8);
    EXPECT_EQ(a.CharHeight, 16);
    EXPECT_EQ(a.CharPresent, 1);
    EXPECT_TRUE(a.Fixed);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(list.at(c).Index, c);
        expectPicture(list.at(c), block.mid(16 * c, 16), 8, 16);
    }
    EXPECT_EQ(loadedEntry.raw, entry.raw);
    EXPECT_EQ(loadedHeader.raw, header.raw); // unused bytes kept as read
}

// The size is the largest offset plus the byte length of the glyph there, cut to 16 bits. The
// length is the width times the bytes per column, which is 1 for height 8 and 2 for height 16.
TEST(ProportionalBlockSize, FirstOfTheLargestOffsetsPlusItsGlyphModulo65536)
{
    struct Case {
        const char* what;
        std::vector<TableSpec> table;
        std::uint32_t count;
        int height;
        std::uint16_t size;
    };
    // In "example" the largest offset is 20 with width 7, so 20 + 7 * 2 = 34. With two records at
    // 20 the first counts: 20 + 3 * 2 = 26. If no offset exceeds 0 the result is 0, whatever the
    // widths. 65530 + 16 = 65546 wraps to 10. A count of 1000 over a table of one record uses just
    // that record: 12 + 2 = 14.
    const Case cases[] = {
        {"example", {{1, 5, 0}, {1, 5, 10}, {1, 7, 20}}, 3, 16, 34},
        {"equal_largest_first_wins", {{1, 5, 0}, {1, 3, 20}, {1, 7, 20}}, 3, 16, 26},
        {"largest_not_last", {{1, 2, 30}, {1, 9, 4}}, 2, 8, 32},
        {"absent_records_count_too", {{0, 4, 50}, {1, 1, 8}}, 2, 16, 58},
        {"no_offset_above_zero", {{1, 9, 0}, {1, 9, 0}}, 2, 16, 0},
        {"wraps_past_65535", {{1, 8, 0}, {1, 8, 65530}}, 2, 16, 10},
        {"height_zero", {{1, 8, 100}}, 1, 0, 100},
        {"table_shorter_than_count", {{1, 2, 12}}, 1000, 8, 14},
    };
    for (const Case& c : cases) {
        const QByteArray t = tableBytes(c.table);
        EXPECT_EQ(ProportionalBlockSize(bytesOf(t), c.count, c.height), c.size) << c.what;
    }
}

TEST_F(ReaderTest, ProportionalKeepsPresentFlagsAndStoresTheComputedSize)
{
    const std::uint32_t headerAt = 0x40, tableAt = 0x80, blockAt = 0x100;
    // Codes 0..3: widths 5, 5, 0, 7 at 0, 10, 10, 20; code 1 absent; height 16.
    const std::vector<TableSpec> table{{1, 5, 0}, {0, 5, 10}, {1, 0, 10}, {1, 7, 20}};
    // Code 2 has width 0 and adds no bytes, which is why codes 2 and 3 can follow each other at 10
    // and 20 only because code 1 fills the ten bytes between.
    QByteArray block = patternGlyph(0, 10) + patternGlyph(1, 10) + patternGlyph(3, 14);
    // The stored size 0x7777 is deliberately unlike the real one, so the 34 expected below can
    // only come from the computation.
    SlotSpec s{"Prop", 2, 2, 0x7777, {0, headerAt, 0, 0, 0}};
    // The width 99 must not show up in any row, because proportional widths come from the table.
    HeaderSpec h{99, 16, 3, tableAt, blockAt};
    FontImageBuilder image;
    // The 0xFF bytes directly behind the 34 byte block are ink, so a glyph that ran past its end
    // would pick up set pixels.
    image.header(headerAt, h).table(tableAt, table).put(blockAt, block).put(blockAt + 34, QByteArray(16, '\xFF'));
    // The image is handed over without a call to open(), and the read is still expected to return
    // 0.
    FirmwareImage file(write(image.bytes()));

    FontEntry entry = entryOf(s);
    ASSERT_EQ(ReadProportionalGlyphs(entry, headerOf(h), file, list, loadedEntry, loadedHeader), 0);
    // Code 3 has the largest offset, so the size is 20 + 7 * 2 = 34. It is written to the caller's
    // entry as well as to the loaded copy, which is why this reader needs an entry that is not
    // const.
    EXPECT_EQ(entry.DataSize(), 34);
    EXPECT_EQ(loadedEntry.DataSize(), 34);
    EXPECT_EQ(loadedEntry.Mark1(), 2);
    ASSERT_EQ(list.recordCount(), 4);
    const int present[] = {1, 0, 1, 1};
    const int widths[] = {5, 5, 0, 7};
    const int offsets[] = {0, 10, 10, 20};
    for (int c = 0; c < 4; ++c) {
        const CharRecord& r = list.at(c);
        EXPECT_EQ(r.CharPresent, present[c]);
        EXPECT_EQ(r.CharWidth, widths[c]);
        EXPECT_EQ(r.Offset, offsets[c]);
        EXPECT_EQ(r.CharHeight, 16);
        EXPECT_FALSE(r.Fixed);
    }
    expectPicture(list.at(0), block.mid(0, 10), 5, 16);
    // Code 1 is flagged absent but still gets its picture; the flag is carried along and does not
    // stop the unpacking.
    expectPicture(list.at(1), block.mid(10, 10), 5, 16);
    EXPECT_TRUE(pictureOf(list.at(2)).isNull()); // width 0: no picture, no bytes
    EXPECT_TRUE(list.at(2).Glyph.isEmpty());
    expectPicture(list.at(3), block.mid(20, 14), 7, 16);
}

// An export reads only the rows it writes, each as the full read makes it.
TEST(GlyphRows, DrawnRowsAreThePresentRowsOfNonZeroWidthOfTheFullRead)
{
    // Codes 0..5: present 5 wide, absent 5 wide, present 0 wide, present 7
    // wide, absent 0 wide, present 1 wide.
    const std::vector<TableSpec> table{{1, 5, 0}, {0, 5, 10}, {1, 0, 10}, {1, 7, 20}, {0, 0, 34}, {1, 1, 34}};
    const QByteArray tableData = tableBytes(table);
    const QByteArray block = patternGlyph(0, 36);
    // States the rule for drawn rows on its own, as a filter over the full read, so that the
    // reader's shortcut is compared with something independent of it.
    const auto drawnOf = [](const std::vector<CharRecord>& rows) {
        std::vector<CharRecord> drawn;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(drawn),
                     [](const CharRecord& r) { return r.CharPresent != 0 && r.CharWidth > 0; });
        return drawn;
    };
    const auto expectSame = [](const std::vector<CharRecord>& got, const std::vector<CharRecord>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(sameRecord(got[i], want[i])) << "row " << i;
    };

    const GlyphTableHeader proportional = headerOf({0, 16, 5, 0x80, 0x100});
    const auto every = ProportionalGlyphRows(proportional, bytesOf(tableData), bytesOf(block));
    const auto drawn = ProportionalGlyphRows(proportional, bytesOf(tableData), bytesOf(block), RowsWanted::Drawn);
    ASSERT_EQ(every.size(), 6U);
    expectSame(drawn, drawnOf(every));
    // Codes 0, 3 and 5 remain. A row keeps its code as Index, so the second drawn row has Index 3,
    // not 1.
    ASSERT_EQ(drawn.size(), 3U);
    EXPECT_EQ(drawn[1].Index, 3);

    // Width 0 should leave no drawn rows, while width 3 needs 3 * 2 = 6 bytes a glyph, so the six
    // codes use exactly the 36 bytes of the block.
    for (const std::uint8_t width : {std::uint8_t{0}, std::uint8_t{3}}) {
        const GlyphTableHeader fixed = headerOf({width, 16, 5, 0, 0x100});
        const auto all = FixedGlyphRows(fixed, bytesOf(block));
        expectSame(FixedGlyphRows(fixed, bytesOf(block), RowsWanted::Drawn), drawnOf(all));
    }
}

// The tool's import reads only the codes whose entries hold anything; the
// codes it leaves out are those the full read makes blank rows of.
TEST(GlyphRows, StoredRowsAreTheFullReadWithoutTheRowsOfEntriesOfZeros)
{
    // Codes 0..6: present only, width only, offset only, zeros, a glyph,
    // zeros, a glyph; codes 7 and 8 lie past the table's bytes (the last
    // entry is cut to two bytes).
    const std::vector<TableSpec> table{{1, 0, 0}, {0, 5, 0}, {0, 0, 12}, {0, 0, 0},
                                       {1, 3, 2}, {0, 0, 0}, {1, 4, 8},  {1, 4, 16}};
    // Records take four bytes, so the cut leaves code 7 with its first two bytes, 1 and 4. An
    // incomplete record counts as zeros as a whole, so those values must not appear in the row.
    const QByteArray tableData = tableBytes(table).chopped(2);
    const QByteArray block = patternGlyph(0, 40);
    const GlyphTableHeader header = headerOf({0, 16, 8, 0x80, 0x100});
    const auto every = ProportionalGlyphRows(header, bytesOf(tableData), bytesOf(block));
    const auto stored = ProportionalGlyphRows(header, bytesOf(tableData), bytesOf(block), RowsWanted::Stored);
    ASSERT_EQ(every.size(), 9U);
    // One field other than zero is enough to keep a code, even when the record is flagged absent
    // or has width 0.
    const std::vector<std::int32_t> kept{0, 1, 2, 4, 6};
    ASSERT_EQ(stored.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(stored[i].Index, kept[i]);
        // The full read has one row per code in code order, so the code serves as the index into
        // it.
        EXPECT_TRUE(sameRecord(stored[i], every[static_cast<std::size_t>(kept[i])])) << "code " << kept[i];
    }
    for (const std::int32_t blank : {3, 5, 7, 8}) {
        const CharRecord& r = every[static_cast<std::size_t>(blank)];
        EXPECT_EQ(r.CharPresent + r.CharWidth + r.Offset, 0) << "code " << blank;
        EXPECT_TRUE(r.Glyph.isEmpty());
    }

    // A fixed-width variant has every row.
    const GlyphTableHeader fixed = headerOf({3, 16, 5, 0, 0x100});
    EXPECT_EQ(FixedGlyphRows(fixed, bytesOf(block), RowsWanted::Stored).size(),
              FixedGlyphRows(fixed, bytesOf(block)).size());
}

TEST_F(ReaderTest, ResultsForUnopenedFilesAndUnreadableVariants)
{
    FontImageBuilder image(0x400, '\x5A');
    const QString path = write(image.bytes());
    FirmwareImage file(path);
    ASSERT_TRUE(file.open().ok());
    EXPECT_FALSE(FirmwareImage(dir.filePath("missing.bin")).open().ok());
    // Built without a path and not opened, this is the image expected to give result 1.
    FirmwareImage notOpen;

    struct Case {
        const char* what;
        SlotSpec slot;
        HeaderSpec header;
        bool open;
        // 1 means the file could not be used and leaves the list alone; 2 means the entry or
        // header cannot be read as a font and leaves the list closed.
        std::int32_t result;
    };
    // The two cases without an open file are otherwise readable, so their result comes from the
    // file alone. A size of 0 is refused only for the fixed kind here, because the proportional
    // reader computes the size itself.
    const Case cases[] = {
        {"fixed_not_open", {"F", 1, 1, 16}, {8, 16, 0, 0, 0x10}, false, 1},
        {"prop_not_open", {"F", 1, 1, 16}, {8, 16, 0, 0x20, 0x10}, false, 1},
        {"fixed_mark1_zero", {"F", 0, 1, 16}, {8, 16, 0, 0, 0x10}, true, 2},
        {"fixed_bitmap_zero", {"F", 1, 1, 16}, {8, 16, 0, 0, 0}, true, 2},
        {"fixed_datasize_zero", {"F", 1, 1, 0}, {8, 16, 0, 0, 0x10}, true, 2},
        {"prop_mark1_zero", {"F", 0, 1, 16}, {8, 16, 0, 0x20, 0x10}, true, 2},
        {"prop_bitmap_zero", {"F", 1, 1, 16}, {8, 16, 0, 0x20, 0}, true, 2},
    };
    for (const Case& c : cases) {
        // A case with result 2 leaves the list closed, so it is opened again and given one marker
        // row. That row shows whether a refused read touched the contents.
        list.close();
        list.open();
        CharRecord keep;
        keep.Index = 77;
        list.appendAndPost(keep);
        FontEntry before;
        // A pattern that no entry in these cases has, so an overwritten loaded copy would be
        // noticed.
        before.raw.fill(0xEE);
        loadedEntry = before;
        loadedHeader = GlyphTableHeader{};
        FontEntry entry = entryOf(c.slot);
        const GlyphTableHeader header = headerOf(c.header);
        FirmwareImage& f = c.open ? file : notOpen;
        const std::int32_t r = header.isFixed()
                                   ? ReadFixedGlyphs(entry, header, f, list, loadedEntry, loadedHeader)
                                   : ReadProportionalGlyphs(entry, header, f, list, loadedEntry, loadedHeader);
        EXPECT_EQ(r, c.result) << c.what;
        if (c.result == 1) {
            EXPECT_TRUE(list.isOpen()) << c.what;
            EXPECT_EQ(list.recordCount(), 1) << c.what;
        } else {
            EXPECT_FALSE(list.isOpen()) << c.what;
        }
        EXPECT_EQ(loadedEntry.raw, before.raw) << c.what; // copies only replaced by success
        // A refused proportional read must not have stored a computed size in the caller's entry
        // either.
        EXPECT_EQ(entry.DataSize(), c.slot.dataSize) << c.what;
    }
    // A proportional header without a table offset is the fixed kind; the
    // proportional reader refuses it when called on it all the same.
    FontEntry entry = entryOf({"F", 1, 1, 16});
    EXPECT_EQ(ReadProportionalGlyphs(entry, headerOf({8, 16, 0, 0, 0x10}), file, list, loadedEntry, loadedHeader), 2);
}

TEST_F(ReaderTest, GlyphsPastTheBlockShowBackgroundForTheMissingPart)
{
    // Fixed 4x8, 4 codes, but DataSize says 6 bytes: code 0 whole, code 1 half,
    // codes 2 and 3 wholly outside. The bytes after the block in the file are ink,
    // so a read past the block would show.
    const std::uint32_t blockAt = 0x80;
    FontImageBuilder image;
    image.header(0x20, {4, 8, 3, 0, blockAt}).put(blockAt, QByteArray(64, '\xFF'));
    FirmwareImage file(write(image.bytes()));
    const FontEntry entry = entryOf({"F", 1, 1, 6});
    ASSERT_EQ(ReadFixedGlyphs(entry, headerOf({4, 8, 3, 0, blockAt}), file, list, loadedEntry, loadedHeader), 0);
    ASSERT_EQ(list.recordCount(), 4);
    // A 4x8 glyph has one byte per column. Of the 6 bytes, code 0 takes 0 to 3 and code 1 takes 4
    // and 5, which gives it two inked columns; codes 2 and 3 start at 8 and 12, past the end.
    const int inkColumns[] = {4, 2, 0, 0};
    for (int c = 0; c < 4; ++c) {
        const QImage p = pictureOf(list.at(c));
        ASSERT_EQ(p.size(), QSize(4, 8));
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(p.pixel(x, y), x < inkColumns[c] ? kInk : kBackground) << c << ":" << x << "," << y;
    }
}

TEST_F(ReaderTest, BadImagesReadWithoutCrashAndMissingBytesAsZero)
{
    struct Case {
        const char* what;
        qsizetype fileSize; // the image is cut (or zero-extended) to this
        SlotSpec slot;
        HeaderSpec header;
        std::vector<TableSpec> table; // put at header.charTableOffset when not empty
        // The last code plus one, however little of the table or block the file holds.
        int rows;
        std::uint16_t dataSize; // entry's DataSize after the read
    };
    const Case cases[] = {
        // 65536 codes of a fixed 2x8 font whose block holds 4 glyphs.
        {"fixed_lastcode_ffff", 0x200, {"F", 1, 1, 8}, {2, 8, 0xFFFF, 0, 0x100}, {}, 65536, 8},
        // The block starts past the end of the file: every glyph is background.
        {"fixed_block_past_end", 0x40, {"F", 1, 1, 0xFFFF}, {8, 16, 3, 0, 0x7FFFFFF0}, {}, 4, 0xFFFF},
        {"fixed_height_zero", 0x200, {"F", 1, 1, 16}, {8, 0, 9, 0, 0x100}, {}, 10, 16},
        {"fixed_width_zero", 0x200, {"F", 1, 1, 16}, {0, 16, 9, 0, 0x100}, {}, 10, 16},
        // The table lies past the end of the file: all records zero, size 0.
        {"prop_table_past_end", 0x200, {"F", 1, 1, 5}, {8, 16, 200, 0x10000000, 0x100}, {}, 201, 0},
        // Table of 65536 records, cut by the end of the file after the first two.
        {"prop_lastcode_ffff_cut",
         0x108,
         {"F", 1, 1, 5},
         {8, 16, 0xFFFF, 0x100, 0x80},
         {{1, 255, 65535}, {1, 4, 8}},
         65536,
         static_cast<std::uint16_t>((65535 + 255 * 2) & 0xFFFF)},
        // Widths and offsets past the block: the size wraps to 14, the glyph at
        // 65000 is outside it.
        {"prop_size_wraps",
         0x400,
         {"F", 1, 1, 5},
         {8, 16, 2, 0x100, 0x200},
         {{1, 8, 8}, {1, 200, 65400}, {1, 9, 2}},
         3,
         static_cast<std::uint16_t>((65400 + 400) & 0xFFFF)},
        {"prop_height_zero", 0x400, {"F", 1, 1, 5}, {8, 0, 1, 0x100, 0x200}, {{1, 3, 0}, {1, 4, 4}}, 2, 4},
        {"zero_byte_file", 0, {"F", 1, 1, 100}, {8, 8, 20, 0, 0x100}, {}, 21, 100},
    };
    for (const Case& c : cases) {
        FontImageBuilder image(0, '\xFF');
        if (!c.table.empty())
            image.table(c.header.charTableOffset, c.table);
        // Pads short images with 0xFF, and the cut on the next line trims long ones, so the file
        // has exactly fileSize bytes. For the table of 65536 records, 0x108 leaves 8 bytes from
        // 0x100 on, which is two records.
        image.extendTo(c.fileSize);
        QByteArray bytes = image.bytes().left(c.fileSize);
        FirmwareImage file(write(bytes));
        ASSERT_TRUE(file.open().ok()) << c.what;
        FontEntry entry = entryOf(c.slot);
        const GlyphTableHeader header = headerOf(c.header);
        const std::int32_t r = header.isFixed()
                                   ? ReadFixedGlyphs(entry, header, file, list, loadedEntry, loadedHeader)
                                   : ReadProportionalGlyphs(entry, header, file, list, loadedEntry, loadedHeader);
        ASSERT_EQ(r, 0) << c.what;
        // The list is not cleared between cases, so an exact count also shows that a read replaces
        // the earlier rows and does not add to them.
        ASSERT_EQ(list.recordCount(), c.rows) << c.what;
        // A fixed font keeps the size it came with. A proportional one gets the computed size, for
        // example 65535 + 255 * 2 = 66045, which wraps to 509.
        EXPECT_EQ(entry.DataSize(), c.dataSize) << c.what;
        EXPECT_EQ(list.at(c.rows - 1).Index, c.rows - 1) << c.what;
        // Every picture is the header's height and the row's width, and a glyph
        // whose bytes the file lacks is all background (the file is 0xFF there).
        const bool fileLacksBlock = header.BitmapOffset() >= static_cast<std::uint32_t>(c.fileSize);
        // Samples long lists to keep the pixel checks affordable: 65536 rows give a step of 1025
        // and 64 rows looked at, while lists under 64 rows are checked in full.
        for (int i = 0; i < c.rows; i += 1 + c.rows / 64) {
            const CharRecord& row = list.at(i);
            const QImage p = pictureOf(row);
            if (row.CharWidth == 0 || row.CharHeight == 0) {
                EXPECT_TRUE(p.isNull()) << c.what << " row " << i;
                EXPECT_TRUE(row.Glyph.isEmpty()) << c.what << " row " << i;
                continue;
            }
            ASSERT_EQ(p.size(), QSize(row.CharWidth, row.CharHeight)) << c.what << " row " << i;
            if (fileLacksBlock) {
                for (int y = 0; y < p.height(); ++y)
                    for (int x = 0; x < p.width(); ++x)
                        ASSERT_EQ(p.pixel(x, y), kBackground) << c.what << " row " << i;
            }
        }
    }
}

TEST_F(ReaderTest, WrappedSizeShowsOnlyTheGlyphsInsideTheWrappedBlock)
{
    // Sizes 8+16 for code 0 ... the largest offset 65530, width 8, height 16 ends
    // at 65546, which wraps to 10: code 0 (offset 2, 8 bytes) lies inside the 10
    // bytes, code 1 at 65530 lies outside and shows background.
    const std::uint32_t tableAt = 0x40, blockAt = 0x100;
    FontImageBuilder image(0, '\xFF');
    // The file reaches 32 bytes beyond the block start plus 65536, so ink really exists at offset
    // 65530. Background for code 1 therefore comes from the wrapped size and not from the end of
    // the file.
    image.table(tableAt, {{1, 4, 2}, {1, 8, 65530}}).extendTo(blockAt + 0x10000 + 32);
    FirmwareImage file(write(image.bytes()));
    FontEntry entry = entryOf({"F", 1, 1, 0});
    ASSERT_EQ(
        ReadProportionalGlyphs(entry, headerOf({0, 16, 1, tableAt, blockAt}), file, list, loadedEntry, loadedHeader),
        0);
    EXPECT_EQ(entry.DataSize(), 10);
    const QImage inside = pictureOf(list.at(0));
    const QImage outside = pictureOf(list.at(1));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(inside.pixel(x, y), kInk);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(outside.pixel(x, y), kBackground);
    }
}

TEST_F(ReaderTest, ReadingLeavesTheImageAsItWas)
{
    FontImageBuilder image;
    image.header(0x20, {8, 8, 1, 0, 0x40}).put(0x40, patternGlyph(1, 16));
    const QString path = write(image.bytes());
    // The hash is taken before the read, so a change of content shows even if the length stays the
    // same.
    const QByteArray before = sha256Of(path);
    FirmwareImage file(path);
    const FontEntry entry = entryOf({"F", 1, 1, 16});
    ASSERT_EQ(ReadFixedGlyphs(entry, headerOf({8, 8, 1, 0, 0x40}), file, list, loadedEntry, loadedHeader), 0);
    EXPECT_EQ(sha256Of(path), before);
    EXPECT_EQ(QFileInfo(path).size(), image.size());
}

TEST_F(ReaderTest, RowsArriveWithTheDisplayDetachedOnce)
{
    FontImageBuilder image;
    image.put(0x40, patternGlyph(0, 64));
    FirmwareImage file(write(image.bytes()));
    // Counts what an attached view would be told. The handlers run directly when the signal is
    // emitted, so the totals are final once the read returns.
    int resets = 0, inserts = 0, posts = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&list, &CharacterList::afterPost, [&] { ++posts; });
    const FontEntry entry = entryOf({"F", 1, 1, 64});
    ASSERT_EQ(ReadFixedGlyphs(entry, headerOf({8, 8, 7, 0, 0x40}), file, list, loadedEntry, loadedHeader), 0);
    // Rows must not be announced one by one, yet afterPost still fires for each of the 8 records.
    // A view learns of them through the reset at the end, after which rowCount reports all 8.
    EXPECT_EQ(inserts, 0);
    EXPECT_EQ(posts, 8);
    EXPECT_LE(resets, 3); // close, open, and the one refresh at the end
    EXPECT_EQ(list.rowCount(), 8);
}

} // namespace
