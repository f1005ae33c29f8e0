/*
 * Checks that character rows are laid out into the bytes of a font variant, or refused with a
 * status and a message. The round-trip tests make a glyph block, decode it into rows, hand these
 * with a directory entry and a glyph table header to layoutFont, and compare table, block and
 * patches with the source. Bits that belong to no glyph are expected as zero, so the expected
 * block is cleaned before the comparison. Random data comes from fixed seeds, so a failing round
 * can be repeated.
 */
#include "fonts/FontWriter.h"

#include "fonts/CharacterList.h"
#include "fonts/FontRecordFixtures.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/StoredPicture.h"
#include "support/EnglishTexts.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

using namespace orvane;
using namespace orvane::test;

namespace {

// Borrows the array's memory without copying, so the array must stay alive and unchanged while the
// view or a part of it is read.
Bytes view(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size()));
}

// Rows as a read of the variant leaves them: each glyph unpacked from its
// bytes into a stored picture.
std::vector<CharRecord> proportionalRows(int height, const std::vector<TableSpec>& table, const QByteArray& block)
{
    std::vector<CharRecord> rows;
    for (std::size_t c = 0; c < table.size(); ++c) {
        const TableSpec& t = table[c];
        CharRecord r;
        r.Index = static_cast<std::int32_t>(c);
        r.Offset = t.offset;
        r.CharWidth = t.width;
        r.CharHeight = height;
        r.CharPresent = t.present;
        const std::size_t size = GlyphBytes(t.width, height);
        // The block must hold offset + size bytes for every record, absent ones included: an
        // absent row of width 8 at offset 0 still unpacks bytes 0 to 7.
        r.Data = pictureToStored(UnpackGlyph(view(block).subspan(t.offset, size), t.width, height));
        rows.push_back(r);
    }
    return rows;
}

// Fixed-width counterpart of proportionalRows. There is no table: glyph c starts at c times the
// glyph size, counted from 0 and not from 8. For 6 x 10 a glyph takes 6 columns x 2 bands = 12
// bytes, so the glyphs start at 0, 12, 24 and 36. The block must hold at least count glyphs.
std::vector<CharRecord> fixedRows(int width, int height, int count, const QByteArray& block)
{
    std::vector<CharRecord> rows;
    const std::size_t size = GlyphBytes(width, height);
    for (int c = 0; c < count; ++c) {
        CharRecord r;
        r.Index = c;
        r.Offset = static_cast<std::int32_t>(c * size);
        r.CharWidth = width;
        r.CharHeight = height;
        r.CharPresent = 1;
        r.Fixed = true;
        r.Data = pictureToStored(UnpackGlyph(view(block).subspan(c * size, size), width, height));
        rows.push_back(r);
    }
    return rows;
}

// The generator's sequence is set by its seed, so two calls with the same length and seed give
// equal arrays. A test below relies on this to get the bytes of a glyph again after the first
// array is gone.
QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(n, '\0');
    for (char& ch : b)
        ch = static_cast<char>(rng() & 0xFF);
    return b;
}

// Clears the padding rows' bits of every glyph laid out by `table` (height h).
void clearPadding(QByteArray& block, int height, const std::vector<std::pair<int, int>>& glyphs)
{
    // At a height that is a multiple of 8 the last band is full and has no padding bits.
    if (height % 8 == 0)
        return;
    const int bands = (height + 7) / 8;
    // The low bits are the upper rows, so the mask keeps the rows in use: height 12 leaves 4 rows
    // in the last band and gives 0x0F, height 10 leaves 2 and gives 0x03.
    const auto keep = static_cast<char>((1u << (height % 8)) - 1);
    // Only the last band is touched. It starts (bands - 1) x width bytes into the glyph: for a
    // glyph of width 5 at 14 with two bands, that is bytes 19 to 23.
    for (const auto& [offset, width] : glyphs)
        for (int x = 0; x < width; ++x)
            block[offset + (bands - 1) * width + x] = static_cast<char>(block[offset + (bands - 1) * width + x] & keep);
}

TEST(FontWriter, ProportionalFontReadAndWrittenBackIsTheSame)
{
    // Height 12: two bands, bits 4-7 of the lower band are padding. Glyphs in
    // code order from 8 without gaps, the largest offset on the last code.
    const int h = 12;
    // Each column takes two bytes, so the offsets follow from the widths: 8 + 3 x 2 = 14, + 5 x 2
    // = 24, + 1 x 2 = 26, + 7 x 2 = 40.
    const std::vector<TableSpec> table{{1, 3, 8}, {1, 5, 14}, {1, 1, 24}, {1, 7, 26}, {1, 2, 40}};
    // The block ends where the last glyph does, at 40 + 4 = 44.
    const std::uint16_t dataSize = 40 + 2 * 2;
    QByteArray block = randomBytes(dataSize, 7); // bytes 0-7 and padding bits all set at random
    // The header values are width, height, last code, table offset and bitmap offset. Width 0
    // makes the variant proportional.
    const FontLayout layout =
        layoutFont(entryWith(dataSize), headerWith({0, h, 4, 0x100, 0x200}), proportionalRows(h, table, block));
    ASSERT_TRUE(layout.ok()) << layout.message().text().toStdString();
    EXPECT_FALSE(layout.fixed);
    EXPECT_EQ(layout.charTable, tableBytes(table));

    QByteArray expected = block;
    // Glyphs start at 8, so the random bytes before them belong to no character and come back as
    // zero.
    expected.replace(0, 8, QByteArray(8, '\0'));
    std::vector<std::pair<int, int>> glyphs;
    for (const TableSpec& t : table)
        glyphs.push_back({t.offset, t.width});
    clearPadding(expected, h, glyphs);
    EXPECT_EQ(layout.block, expected);
    EXPECT_NE(layout.block, block); // the fixture did have bits to lose

    // Table first, at CharTableOffset; then the block at BitmapOffset.
    const std::vector<Patch> patches = layout.patches();
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].offset, 0x100u);
    EXPECT_EQ(patches[0].bytes, layout.charTable);
    EXPECT_EQ(patches[1].offset, 0x200u);
    EXPECT_EQ(patches[1].bytes.size(), dataSize);
}

TEST(FontWriter, FixedFontReadAndWrittenBackIsTheSame)
{
    // Width 6, height 10, four glyphs of 12 bytes, a block with 5 spare bytes.
    const int w = 6, h = 10, count = 4;
    // 4 x 12 + 5 = 53 bytes, so the last glyph ends at 48.
    const std::uint16_t dataSize = count * 12 + 5;
    QByteArray block = randomBytes(dataSize, 11);
    block.replace(count * 12, 5, QByteArray(5, '\0')); // bytes no glyph covers are written as 0
    // The header's width of 6 makes the variant fixed. Its table offset is 0, which is no
    // obstacle, as there is no table to write.
    const FontLayout layout =
        layoutFont(entryWith(dataSize), headerWith({w, h, count - 1, 0, 0x300}), fixedRows(w, h, count, block));
    ASSERT_TRUE(layout.ok()) << layout.message().text().toStdString();
    EXPECT_TRUE(layout.fixed);
    EXPECT_TRUE(layout.charTable.isEmpty());

    QByteArray expected = block;
    // Height 10 uses two rows of the second band, so six bits of each byte there are dropped.
    clearPadding(expected, h, {{0, w}, {12, w}, {24, w}, {36, w}});
    EXPECT_EQ(layout.block, expected);
    const std::vector<Patch> patches = layout.patches();
    // A fixed variant has no character table, so the glyph block is the only patch.
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].offset, 0x300u);
}

// Height 8, one band. Code 0 is absent but keeps width 8: it counts 8 bytes in
// T and takes no room, so T = 8 + 3 + 2 + 5 = 18 = A (kept code 3 at 13).
const std::vector<TableSpec> kEqualTable{{0, 8, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}};
// The kept glyph ends at 13 + 5 = 18, so there is no spare byte: one more counted column is
// already too much.
constexpr std::uint16_t kEqualSize = 18;

TEST(FontWriter, TotalEqualToAvailableIsWritten)
{
    const QByteArray block = randomBytes(kEqualSize, 3);
    const FontLayout layout =
        layoutFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}), proportionalRows(8, kEqualTable, block));
    ASSERT_TRUE(layout.ok()) << layout.message().text().toStdString();
    EXPECT_EQ(layout.total, 18);
    EXPECT_EQ(layout.available, 18);
    EXPECT_EQ(layout.keptIndex, 3);
    // Code 0 is written as 0, 0, 0 although its width of 8 was counted in the total. The other
    // offsets stay the same because an absent character does not move the next glyph.
    EXPECT_EQ(layout.charTable, tableBytes({{0, 0, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}}));
    // Bytes 0 to 7 are left out of the comparison: the fixture has random values there and no
    // glyph covers them.
    EXPECT_EQ(layout.block.mid(8), block.mid(8));
}

TEST(FontWriter, TotalOneAboveAvailableIsRefusedWithBothNumbers)
{
    std::vector<TableSpec> table = kEqualTable;
    // Widening the absent row raises T to 9 + 3 + 2 + 5 = 19, while A stays at 13 + 5 = 18 because
    // the kept character is unchanged.
    table[0].width = 9;
    const FontLayout layout = layoutFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}),
                                         proportionalRows(8, table, QByteArray(kEqualSize, '\x55')));
    EXPECT_EQ(layout.status, FontLayoutStatus::TooLarge);
    EXPECT_EQ(layout.uiMessage(),
              QStringLiteral("Текущий размер шрифта (19) должен быть меньше (18). Удалите из шрифта неиспользуемые "
                             "символы"));
    // The list runs from the widest character down and includes the absent code 0, since its width
    // counts in the total as well.
    EXPECT_EQ(layout.details(),
              QStringList{QStringLiteral("самые широкие символы: 0x00 (9), 0x03 (5), 0x01 (3), 0x02 (2)")});
    {
        // The tool's words: the same message in English, the widest characters after it.
        const EnglishTexts english;
        // The English texts are put in place only inside this block, after the Russian wording has
        // been checked. The texts are built when asked for, so one layout can be read in both
        // languages.
        ASSERT_TRUE(english.installed());
        EXPECT_EQ(layout.message().text(), QStringLiteral("The font's current size (19) must be smaller (18). Delete "
                                                          "unused characters from the font"));
        EXPECT_EQ(layout.details(),
                  QStringList{QStringLiteral("widest characters: 0x00 (9), 0x03 (5), 0x01 (3), 0x02 (2)")});
    }
    // A refused layout offers no patches, so a caller that applies whatever it gets changes
    // nothing.
    EXPECT_TRUE(layout.patches().empty());
}

TEST(FontWriter, NarrowerKeptCharacterKeepsItsPlaceAndTheBlockIsFilledWithZeros)
{
    // Kept code 3 at 13, read 5 wide, now 3 wide: its glyph ends at 16, bytes
    // 16 and 17 of the 18-byte block become zero, the table says width 3.
    const QByteArray block = randomBytes(kEqualSize, 3);
    std::vector<CharRecord> rows = proportionalRows(8, kEqualTable, block);
    // Only the width changes. The stored picture is still 5 columns wide, and the writer takes its
    // first 3.
    rows[3].CharWidth = 3;
    const FontSize size = measureFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}), rows);
    // The limit of 5 matches the room behind the kept offset: 18 - 13 = 5 bytes, which is 5
    // columns in one band.
    EXPECT_EQ(size.keptNote(), QStringLiteral("символ 0x03: ширина 3, можно не больше 5"));
    const FontLayout layout = layoutFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}), rows);
    ASSERT_TRUE(layout.ok()) << layout.message().text().toStdString();
    EXPECT_EQ(layout.charTable, tableBytes({{0, 0, 0}, {1, 3, 8}, {1, 2, 11}, {1, 3, 13}}));
    // The block keeps its full size even though the last glyph now ends at 16; otherwise two old
    // bytes would stay behind in the image.
    ASSERT_EQ(layout.block.size(), kEqualSize);
    EXPECT_EQ(layout.block.mid(13, 3), block.mid(13, 3));
    EXPECT_EQ(layout.block.mid(16), QByteArray(2, '\0'));
    // Back at the width it was read with, the kept character needs no note.
    rows[3].CharWidth = 5;
    EXPECT_TRUE(measureFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}), rows).keptNote().isEmpty());
}

TEST(FontWriter, PresentRowOfWidthZeroIsWrittenAsAbsent)
{
    // Code 1 present with width 0: 0,0,0 and no advance, so code 2 moves to 8.
    std::vector<TableSpec> table = kEqualTable;
    std::vector<CharRecord> rows = proportionalRows(8, table, randomBytes(kEqualSize, 5));
    // The same length and seed as in the rows above give the same block, so this is glyph 2 as it
    // was read, at 11 and 12.
    const QByteArray glyph2 = randomBytes(kEqualSize, 5).mid(11, 2);
    rows[1].CharWidth = 0;
    const FontLayout layout = layoutFont(entryWith(kEqualSize), headerWith({0, 8, 3, 0x40, 0x80}), rows);
    ASSERT_TRUE(layout.ok()) << layout.message().text().toStdString();
    // Code 2 moves from 11 to 8 because code 1 takes no room any more. Code 3 has the largest
    // offset and is the kept character, so it stays at 13 instead of closing up to 10.
    EXPECT_EQ(layout.charTable, tableBytes({{0, 0, 0}, {0, 0, 0}, {1, 2, 8}, {1, 5, 13}}));
    EXPECT_EQ(layout.block.mid(8, 2), glyph2);
    // The gap between the moved glyph, which ends at 10, and the kept one at 13 must be cleared,
    // or parts of the old glyphs would remain.
    EXPECT_EQ(layout.block.mid(10, 3), QByteArray(3, '\0'));
}

TEST(FontWriter, OnlyPureBlackIsInk)
{
    struct Colour {
        QRgb rgb;
        // Three of the colours differ from black by a single step in one channel, so a test by
        // brightness or by one channel alone would take them for ink.
        bool ink;
    } colours[] = {{0xFF000000, true},  {0xFF404040, false}, {0xFF010000, false}, {0xFF000100, false},
                   {0xFF000001, false}, {0xFFFF00FF, false}, {0xFFFFFFFF, false}};
    for (const Colour& c : colours) {
        QImage picture(2, 8, QImage::Format_RGB32);
        picture.fill(kBackground);
        // Column 1, row 5 is bit 5 of the second byte, 0x20, which gives the expected "0020".
        picture.setPixel(1, 5, c.rgb);
        CharRecord r;
        r.Index = 0;
        r.CharWidth = 2;
        r.CharPresent = 1;
        r.Data = pictureToStored(picture);
        // Width 2 at height 8 is one band of two bytes, so the data size of 2 holds exactly this
        // one glyph.
        const FontLayout layout = layoutFont(entryWith(2), headerWith({2, 8, 0, 0, 0x10}), {r});
        ASSERT_TRUE(layout.ok());
        EXPECT_EQ(layout.block, QByteArray::fromHex(c.ink ? "0020" : "0000")) << std::hex << c.rgb;
    }
}

TEST(FontWriter, FixedCharacterReducedToWidthOneIsWrittenAtFullWidth)
{
    const int w = 4, h = 8, count = 3;
    const QByteArray block = QByteArray::fromHex("0102030405060708090A0B0C");
    std::vector<CharRecord> rows = fixedRows(w, h, count, block);
    // The row's picture keeps its 4 columns. For a fixed variant the width comes from the header,
    // so the reduced width must not cut off the bytes 06, 07 and 08.
    rows[1].CharWidth = 1;
    const FontLayout layout = layoutFont(entryWith(12), headerWith({w, h, count - 1, 0, 0x10}), rows);
    ASSERT_TRUE(layout.ok());
    EXPECT_EQ(layout.block, block);
    EXPECT_EQ(layout.patches().size(), 1u);
}

TEST(FontWriter, FixedRowSkippedLeavesItsPlaceBlankAndLaterGlyphsInPlace)
{
    // Glyph c is read at c * 4; a skipped row must not shift the ones after it.
    const QByteArray block = QByteArray::fromHex("0102030405060708090A0B0C");
    std::vector<CharRecord> rows = fixedRows(4, 8, 3, block);
    // Width 0 makes the writer skip the row.
    rows[1].CharWidth = 0;
    const FontLayout layout = layoutFont(entryWith(12), headerWith({4, 8, 2, 0, 0x10}), rows);
    ASSERT_TRUE(layout.ok());
    // The two literals are joined before decoding, and the split falls inside the byte 09. Bytes 4
    // to 7 are zero and glyph 2 still starts at 8.
    EXPECT_EQ(layout.block, QByteArray::fromHex("01020304000000000"
                                                "90A0B0C"));
}

// The first call has a first mark of 0, the second a bitmap offset of 0; either is enough. The row
// list is empty in both, so the status comes from the entry and the header.
TEST(FontWriter, NothingWhenNoVariantWasRead)
{
    EXPECT_EQ(layoutFont(entryWith(8, 0), headerWith({1, 8, 0, 0, 0x10}), {}).status, FontLayoutStatus::NoVariant);
    EXPECT_EQ(layoutFont(entryWith(8), headerWith({1, 8, 0, 0, 0}), {}).status, FontLayoutStatus::NoVariant);
}

// One list of rows that must be refused, with the status, the character code and the words
// expected. For a fixed case only the number of table entries matters: the test gives every row
// width 4. The name field becomes part of the test name, so it must be unique and hold only
// letters, digits and underscores.
struct RefusalCase {
    const char* name;
    bool fixed;
    std::vector<TableSpec> table; // proportional: records; fixed: one entry per row (width = CharWidth)
    std::uint16_t dataSize;
    std::uint16_t lastCode;
    int height;
    // Runs on the rows after they are read, so a case can hold values the table's fields cannot,
    // such as width 256 in a one-byte field or offset 70000 in a two-byte one. Null leaves the
    // rows as they are.
    std::function<void(std::vector<CharRecord>&)> change;
    FontLayoutStatus status;
    std::int32_t code;
    QStringList mentions; // what the Russian message must name
};

// GoogleTest finds this by the argument's namespace, so it must stay beside RefusalCase. Without
// it, a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class FontWriterRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Builds the rows, applies the case's change and checks the refusal three ways: by status and
// code, by the lack of output, and by the message in both languages.
TEST_P(FontWriterRefusals, NameTheCharacterAndTheNumbers)
{
    const RefusalCase& c = GetParam();
    std::vector<CharRecord> rows;
    GlyphTableHeader header;
    if (c.fixed) {
        // 256 bytes cover the four glyphs of 4 x 8 with room to spare. The smaller data size of
        // the case reaches only the entry, so the rows can be unpacked before the writer refuses
        // them.
        rows = fixedRows(4, c.height, static_cast<int>(c.table.size()), QByteArray(4 * 64, '\x11'));
        header = headerWith({4, static_cast<std::uint8_t>(c.height), c.lastCode, 0, 0x10});
    } else {
        // 65536 bytes are needed, not just the case's data size: the glyph at 65520 takes 8
        // columns x 2 bands = 16 bytes and ends exactly there.
        rows = proportionalRows(c.height, c.table, QByteArray(0x10000, '\x11'));
        header = headerWith({0, static_cast<std::uint8_t>(c.height), c.lastCode, 0x20, 0x40});
    }
    // Calling an empty std::function throws, so cases without a change skip it.
    if (c.change)
        c.change(rows);
    const FontLayout layout = layoutFont(entryWith(c.dataSize), header, rows);
    EXPECT_EQ(layout.status, c.status);
    EXPECT_EQ(layout.code, c.code);
    EXPECT_TRUE(layout.patches().empty());
    // The block stays empty too, so no half-built layout can be taken for a result.
    EXPECT_TRUE(layout.block.isEmpty());
    // This must be read before the English texts are installed below, because the mentions are in
    // Russian.
    const QString text = layout.uiMessage();
    for (const QString& m : c.mentions)
        EXPECT_TRUE(text.contains(m)) << text.toStdString() << " lacks " << m.toStdString();
    // Every refusal has its English words, with the same numbers.
    const EnglishTexts english;
    ASSERT_TRUE(english.installed());
    const QString inEnglish = layout.message().text();
    // Equal texts would mean that the message has no English version and fell back to the Russian
    // one.
    EXPECT_NE(inEnglish, text);
    // Mentions with Cyrillic letters are skipped, as they cannot appear in the English text. Of
    // "0x03", "ширина 6" and "не больше 5" only "0x03" is looked for again.
    for (const QString& m : c.mentions)
        if (!m.contains(QRegularExpression(QStringLiteral("[А-Яа-я]")))) {
            EXPECT_TRUE(inEnglish.contains(m)) << inEnglish.toStdString() << " lacks " << m.toStdString();
        }
}

// Several cases fit by their totals and fail for another reason. With a character after the kept
// one, T is 3 + 5 + 1 = 9 of 16, but code 2 would be laid at 16, where the block ends. Four fixed
// glyphs of 4 bytes need 16, so code 3 at 12 lies outside a block of 12. Width 256 also makes T =
// 261 exceed A = 16, yet the width is what must be reported, so the order of the writer's checks
// matters here.
INSTANTIATE_TEST_SUITE_P(Cases, FontWriterRefusals,
                         ::testing::Values(RefusalCase{"KeptCharacterWiderThanRead",
                                                       false,
                                                       {{0, 7, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}},
                                                       kEqualSize,
                                                       3,
                                                       8,
                                                       [](std::vector<CharRecord>& r) { r[3].CharWidth = 6; },
                                                       FontLayoutStatus::KeptWidthChanged,
                                                       3,
                                                       {"0x03", "ширина 6", "не больше 5"}},
                                           // Kept code 1 at 65520, 8 x 16: the block ends at 65536, read as 0.
                                           RefusalCase{"BlockSizeWrappedWhenRead",
                                                       false,
                                                       {{1, 3, 8}, {1, 8, 65520}},
                                                       0,
                                                       1,
                                                       16,
                                                       nullptr,
                                                       FontLayoutStatus::BlockSizeWrapped,
                                                       1,
                                                       {"65535", "0x01"}},
                                           RefusalCase{"CharacterAfterTheKeptOne",
                                                       false,
                                                       {{1, 3, 8}, {1, 5, 11}, {1, 1, 0}},
                                                       16,
                                                       2,
                                                       8,
                                                       nullptr,
                                                       FontLayoutStatus::GlyphOutsideBlock,
                                                       2,
                                                       {"0x02", "16"}},
                                           // Glyphs from 0 without the 8-byte gap: T = A, yet the first glyph laid
                                           // from 8 would fall into the kept glyph at 5..9.
                                           RefusalCase{"GlyphOnTopOfTheKeptOne",
                                                       false,
                                                       {{1, 3, 0}, {1, 2, 3}, {1, 5, 5}},
                                                       10,
                                                       2,
                                                       8,
                                                       nullptr,
                                                       FontLayoutStatus::GlyphOverlapsKept,
                                                       0,
                                                       {"0x00", "0x02", "8", "5"}},
                                           RefusalCase{"MoreFixedGlyphsThanTheBlockHolds",
                                                       true,
                                                       {{}, {}, {}, {}},
                                                       12,
                                                       3,
                                                       8,
                                                       nullptr,
                                                       FontLayoutStatus::GlyphOutsideBlock,
                                                       3,
                                                       {"0x03", "12"}},
                                           RefusalCase{"WidthAbove255",
                                                       false,
                                                       {{1, 3, 8}, {1, 5, 11}},
                                                       16,
                                                       1,
                                                       8,
                                                       [](std::vector<CharRecord>& r) { r[0].CharWidth = 256; },
                                                       FontLayoutStatus::WidthOutOfRange,
                                                       0,
                                                       {"0x00", "256", "255"}},
                                           RefusalCase{"OffsetAbove65535",
                                                       false,
                                                       {{1, 3, 8}, {1, 5, 11}},
                                                       16,
                                                       1,
                                                       8,
                                                       [](std::vector<CharRecord>& r) { r[1].Offset = 70000; },
                                                       FontLayoutStatus::OffsetTooLarge,
                                                       1,
                                                       {"0x01", "70000", "65535"}},
                                           RefusalCase{"CodeOutsideTheVariant",
                                                       false,
                                                       {{1, 3, 8}, {1, 5, 11}},
                                                       16,
                                                       1,
                                                       8,
                                                       [](std::vector<CharRecord>& r) { r[0].Index = 9; },
                                                       FontLayoutStatus::CodeOutsideTable,
                                                       9,
                                                       {"0x09"}}),
                         [](const ::testing::TestParamInfo<RefusalCase>& param) {
                             // GoogleTest appends this to the test name, so a failing case can be
                             // run alone by its name.
                             return std::string(param.param.name);
                         });

TEST(FontWriter, RandomProportionalFontsRoundTrip)
{
    // Many shapes of font: every present glyph laid from 8 in code order, some
    // codes absent (width 0), the largest offset on the last code.
    std::mt19937 rng(2024);
    // One generator serves all rounds, so a round's font depends on the draws before it. Adding or
    // removing a draw changes every later font.
    for (int round = 0; round < 200; ++round) {
        // Heights 1 to 24 give one to three bands, both with padding rows and, at 8, 16 and 24,
        // without.
        const int h = 1 + static_cast<int>(rng() % 24);
        const int bands = (h + 7) / 8;
        const int count = 1 + static_cast<int>(rng() % 20);
        std::vector<TableSpec> table;
        std::vector<std::pair<int, int>> glyphs;
        int p = 8;
        for (int c = 0; c < count; ++c) {
            // The last code is always present: it carries the largest offset, and that makes it
            // the kept character whose end sets the available size.
            const bool present = c == count - 1 || rng() % 4 != 0;
            const int w = present ? 1 + static_cast<int>(rng() % 12) : 0;
            table.push_back({static_cast<std::uint8_t>(present), static_cast<std::uint8_t>(w),
                             static_cast<std::uint16_t>(present ? p : 0)});
            if (present)
                glyphs.push_back({p, w});
            // An absent character has width 0 and so does not advance the offset. The largest
            // possible end is 8 + 20 x 12 x 3 = 728, well within the two bytes of a table offset.
            p += w * bands;
        }
        // The offset now stands behind the last glyph, so the block has no spare bytes.
        const auto dataSize = static_cast<std::uint16_t>(p);
        const QByteArray block = randomBytes(dataSize, static_cast<unsigned>(round));
        const FontLayout layout =
            layoutFont(entryWith(dataSize),
                       headerWith({0, static_cast<std::uint8_t>(h), static_cast<std::uint16_t>(count - 1), 0x20, 0x40}),
                       proportionalRows(h, table, block));
        ASSERT_TRUE(layout.ok()) << round << ": " << layout.message().text().toStdString();
        std::vector<TableSpec> expectedTable = table;
        for (TableSpec& t : expectedTable)
            if (!t.present)
                t = {0, 0, 0};
        EXPECT_EQ(layout.charTable, tableBytes(expectedTable)) << round;
        // Starting from zeros and copying in only the glyphs leaves bytes 0 to 7 at zero, as the
        // writer does.
        QByteArray expected(dataSize, '\0');
        for (const auto& [offset, width] : glyphs)
            expected.replace(offset, width * bands, block.mid(offset, width * bands));
        // This must follow the copying, which brings the random padding bits along.
        clearPadding(expected, h, glyphs);
        EXPECT_EQ(layout.block, expected) << round;
    }
}

// The reader's rows keep their glyphs packed; the writer packs them from those
// bytes. Whatever the rows then go through (nothing, a narrower width, a fixed
// character reduced to width 1), the written bytes are those that packing the
// rows' pictures gives.
TEST(FontWriter, RowsAsReadAreWrittenAsTheirPicturesWouldBe)
{
    std::mt19937 rng(18);
    int written = 0;
    for (int round = 0; round < 100; ++round) {
        // Even rounds are proportional and odd ones fixed, 50 of each.
        const bool fixed = round % 2 == 1;
        const int h = 1 + static_cast<int>(rng() % 20);
        const int bands = (h + 7) / 8;
        // At least two rows, so there is always one besides the last that can be narrowed.
        const int count = 2 + static_cast<int>(rng() % 12);
        const int fixedWidth = 1 + static_cast<int>(rng() % 9);
        QByteArray table(count * 4, '\0');
        int p = 8;
        for (int c = 0; c < count; ++c) {
            const int w = fixed ? fixedWidth : static_cast<int>(rng() % 10);
            // The last row is forced to be present and at least 1 wide, so a proportional font
            // always has a kept character at its end. Other rows of width 0 are marked absent.
            table[c * 4] = static_cast<char>(w > 0 || c == count - 1);
            table[c * 4 + 1] = static_cast<char>(c == count - 1 ? std::max(w, 1) : w);
            table[c * 4 + 2] = static_cast<char>(p & 0xFF);
            table[c * 4 + 3] = static_cast<char>(p >> 8);
            p += (c == count - 1 ? std::max(w, 1) : w) * bands;
        }
        // A fixed block gets 0 to 3 bytes that no glyph covers; a proportional one ends with its
        // last glyph.
        const auto dataSize =
            static_cast<std::uint16_t>(fixed ? count * fixedWidth * bands + static_cast<int>(rng() % 4) : p);
        const QByteArray block = randomBytes(dataSize, static_cast<unsigned>(round));
        const GlyphTableHeader header =
            headerWith({static_cast<std::uint8_t>(fixed ? fixedWidth : 0), static_cast<std::uint8_t>(h),
                        static_cast<std::uint16_t>(count - 1), fixed ? 0u : 0x20u, 0x40});
        // The real readers are used here, not the helpers above, because their rows hold packed
        // glyphs where the helpers store pictures. A fixed variant is read without the table.
        std::vector<CharRecord> read =
            fixed ? FixedGlyphRows(header, view(block)) : ProportionalGlyphRows(header, view(table), view(block));
        // One row narrowed without a new picture (not the kept last one).
        const auto narrowed = static_cast<std::size_t>(rng() % static_cast<unsigned>(count - 1));
        // A fixed row drops to width 1, a proportional one loses a single column. Rows of width 0
        // or 1 stay as they are, so no character vanishes through this step. The packed glyph
        // keeps its old width, so the writer has to pick the remaining columns out of each band.
        if (read[narrowed].CharWidth > 1)
            read[narrowed].CharWidth = fixed ? 1 : read[narrowed].CharWidth - 1;
        std::vector<CharRecord> pictures = read;
        for (CharRecord& r : pictures) {
            // The picture must be made before the packed glyph is cleared, since it is drawn from
            // those bytes. Afterwards the row has only its picture, and the writer must pack that.
            r.Data = pictureToStored(pictureOf(r));
            r.Glyph.clear();
            r.GlyphWidth = 0;
        }
        const FontLayout fromBytes = layoutFont(entryWith(dataSize), header, read);
        const FontLayout fromPictures = layoutFont(entryWith(dataSize), header, pictures);
        // Whether the layouts succeed is compared first: two refusals would both have empty blocks
        // and pass the checks below.
        ASSERT_EQ(fromBytes.ok(), fromPictures.ok()) << round;
        EXPECT_EQ(fromBytes.block, fromPictures.block) << round;
        EXPECT_EQ(fromBytes.charTable, fromPictures.charTable) << round;
        EXPECT_EQ(fromBytes.glyphsWritten, fromPictures.glyphsWritten) << round;
        // Counts the rounds that produced a layout, for the check after the loop.
        written += fromBytes.ok() ? 1 : 0;
    }
    // Without this bound the test could pass with nothing but matching refusals. More than 80 of
    // the 100 rounds must compare real blocks.
    EXPECT_GT(written, 80); // the layouts were written, not refused
}

} // namespace
