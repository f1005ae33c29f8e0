/*
 * Follows strings from an image file into rows and back into a block of bytes. ReadStringArea
 * fetches the bytes between two offsets, ScanStringTable cuts them into slots and recodes their
 * texts, and BuildStringBlock writes texts into slots of the same lengths. Slot lengths are the
 * shared rule: strings stay at their offsets only if each slot keeps its length whatever its text
 * becomes. The random test joins scanning and building and expects the original bytes again.
 */
#include "strings/StringTable.h"

#include "support/ByteList.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace orvane;

namespace {

using orvane::test::bytesOf;

// Nothing is copied: the array has to stay alive and unchanged for as long as the view is in use.
Bytes view(const QByteArray& b)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
}

// len counts the text, its closing zero and the padding zeros after it, so the next row starts at
// offset + len.
struct Row {
    std::int32_t offset; // from the area's start
    std::int32_t len;
    QByteArray text;
};

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct ScanCase {
    const char* name;
    QByteArray area;
    std::vector<Row> rows;
};

class StringScanTest : public ::testing::TestWithParam<ScanCase> {};

// A start other than zero shows that the offsets found count from the image's start and not from
// the area's.
constexpr std::int32_t kStart = 0x227670;

TEST_P(StringScanTest, SlotsOffsetsLengthsAndTexts)
{
    const ScanCase& c = GetParam();
    const std::vector<StringSlot> found = ScanStringTable(view(c.area), kStart, TranslationTable{});
    // Stops the test on a wrong count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(found.size(), c.rows.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].Offset, kStart + c.rows[i].offset) << i;
        EXPECT_EQ(found[i].Len, c.rows[i].len) << i;
        EXPECT_EQ(found[i].Text, c.rows[i].text) << i;
    }
}

// A slot runs to its first zero and takes in the zeros that follow. The bytes 20 00 00 00 at the
// start of a slot end the scan, unless it is the first slot, which is then a row of its own. In
// TwoStringsThenEndMark, 41 42 00 00 gives length 4, 43 00 gives length 2, and the mark hides the
// 44 behind it. In AreaStartsWithEndMark the first space takes four zeros, length 5, and the
// second one ends the scan.
INSTANTIATE_TEST_SUITE_P(
    Areas, StringScanTest,
    ::testing::Values(
        ScanCase{"TwoStringsThenEndMark",
                 bytesOf({0x41, 0x42, 0x00, 0x00, 0x43, 0x00, 0x20, 0x00, 0x00, 0x00, 0x44, 0x00}),
                 {{0, 4, "AB"}, {4, 2, "C"}}},
        ScanCase{"AreaStartsWithEndMark",
                 bytesOf({0x20, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x41}),
                 {{0, 5, " "}}},
        ScanCase{"EndMarkAloneIsOneRow", bytesOf({0x20, 0x00, 0x00, 0x00}), {{0, 4, " "}}},
        ScanCase{"SpaceWithOneZeroThenText",
                 bytesOf({0x41, 0x00, 0x20, 0x00, 0x42, 0x00}),
                 {{0, 2, "A"}, {2, 2, " "}, {4, 2, "B"}}},
        ScanCase{"SpaceWithTwoZerosThenText",
                 bytesOf({0x41, 0x00, 0x20, 0x00, 0x00, 0x42, 0x00}),
                 {{0, 2, "A"}, {2, 3, " "}, {5, 2, "B"}}},
        ScanCase{"LeadingZeros", bytesOf({0x00, 0x00, 0x00, 0x41, 0x00}), {{0, 3, ""}, {3, 2, "A"}}},
        ScanCase{"SlotRunsIntoTheEnd", bytesOf({0x41, 0x00, 0x42, 0x43}), {{0, 2, "A"}, {2, 2, "BC"}}},
        ScanCase{"ZerosRunIntoTheEnd", bytesOf({0x41, 0x00, 0x00, 0x00}), {{0, 4, "A"}}},
        // Three bytes of a mark at the very end are no mark: the test would pass the area.
        ScanCase{"CutEndMarkIsAString", bytesOf({0x41, 0x00, 0x20, 0x00, 0x00}), {{0, 2, "A"}, {2, 3, " "}}},
        ScanCase{"SpaceThenTextIsNoMark", bytesOf({0x41, 0x00, 0x20, 0x41, 0x00, 0x00}), {{0, 2, "A"}, {2, 4, " A"}}},
        ScanCase{"HighCodesKept", bytesOf({0xC0, 0xFF, 0x98, 0x00}), {{0, 4, QByteArray("\xC0\xFF\x98")}}},
        ScanCase{"EmptyArea", QByteArray(), {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StringScan, RecodesWholeSlotsAndTextEndsAtTheFirstZeroAfterRecoding)
{
    // Phone 01 reads as desktop 0 (cutting the text inside its slot); phone 00
    // reads as '_' only in the second table.
    const TranslationTable cut = TranslationTable::fromEntries({{0x01, 0x00, kPhoneToDesktopOnly}, {0x80, 0xC0, 1}});
    const QByteArray area = bytesOf({0x80, 0x01, 0x42, 0x00, 0x43, 0x00});
    // The first slot 80 01 42 00 is recoded to C0 00 42 00. Its text stops at the new zero after
    // one character, while its length stays 4.
    const std::vector<StringSlot> a = ScanStringTable(view(area), 0, cut);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].Len, 4) << "slot lengths come from the phone bytes";
    EXPECT_EQ(a[0].Text, QByteArray("\xC0"));

    const TranslationTable fill = TranslationTable::fromEntries({{0x00, '_', kPhoneToDesktopOnly}});
    // Here the slot's own zero becomes an underscore, so no zero is left to end the text and the
    // slot's length has to.
    const std::vector<StringSlot> b = ScanStringTable(view(area), 0, fill);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].Text, QByteArray("\x80\x01"
                                    "B_"))
        << "a text never reaches past its own slot";
    EXPECT_EQ(b[1].Text, QByteArray("C_"));
}

TEST(StringScan, EndMarkIsTestedOnPhoneCodes)
{
    // A table that turns the phone's space into something else must not hide the mark.
    const TranslationTable t = TranslationTable::fromEntries({{0x20, 0x5F, kBothWays}});
    const QByteArray area = bytesOf({0x41, 0x00, 0x20, 0x00, 0x00, 0x00, 0x42, 0x00});
    // Only the slot 41 00 is found. Were the mark looked for after recoding, the space would
    // already be 5F and the scan would run on to the B.
    EXPECT_EQ(ScanStringTable(view(area), 0, t).size(), 1u);
}

TEST(StringScan, OffsetsNeverPassThirtyTwoBits)
{
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const QByteArray area = bytesOf({0x41, 0x42, 0x43, 0x44});
    // Only the first two bytes have offsets that fit, top - 1 and top, so the slot is cut to
    // length 2 and the other two bytes are dropped.
    const std::vector<StringSlot> found = ScanStringTable(view(area), top - 1, TranslationTable{});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Offset, top - 1);
    EXPECT_EQ(found[0].Len, 2);
    // A negative start gives no rows at all, not rows from offset zero on.
    EXPECT_TRUE(ScanStringTable(view(area), -1, TranslationTable{}).empty());
}

struct AreaCase {
    const char* name;
    std::int64_t start;
    std::int64_t end;
    std::int64_t expectedFrom; // -1: nothing at all (not opened)
    std::int64_t expectedSize;
};

TEST(StringArea, ReadsOnlyWhatTheImageHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray image;
    // The bytes 0x60 to 0x73 all differ, so a read from the wrong place cannot pass for the right
    // one.
    for (int i = 0; i < 20; ++i)
        image.append(static_cast<char>(0x60 + i));
    const QString path = test::writeFile(dir, "image.bin", image);
    // The end is exclusive and is cut to the 20 bytes of the file: 4 to 10 gives 6 bytes, 4 to
    // 1000 gives 16. An empty or reversed range, or a start at or past the end, gives no bytes but
    // still counts as success.
    const AreaCase cases[] = {
        {"Inside", 4, 10, 4, 6},
        {"PastTheEnd", 4, 1000, 4, 16},
        {"HugeEnd", 4, 0x7FFFFFFF, 4, 16},
        {"EndEqualsStart", 8, 8, 0, 0},
        {"EndBelowStart", 8, 2, 0, 0},
        {"StartAtTheEnd", 20, 30, 0, 0},
        {"StartPastTheEnd", 100, 300, 0, 0},
        {"WholeFile", 0, 20, 0, 20},
    };
    for (const AreaCase& c : cases) {
        FirmwareImage file(path);
        const StringAreaRead got = ReadStringArea(file, c.start, c.end);
        ASSERT_TRUE(got.status.ok()) << c.name;
        EXPECT_EQ(got.bytes, image.mid(c.expectedFrom, c.expectedSize)) << c.name;
    }
    FirmwareImage missing(dir.filePath("missing.bin"));
    const StringAreaRead none = ReadStringArea(missing, 0, 10);
    EXPECT_FALSE(none.status.ok());
    // The system's error number has to come through, so that the reason for the failure can be
    // told.
    EXPECT_NE(none.status.file.errnum, 0);
    FirmwareImage folder(dir.path());
    EXPECT_FALSE(ReadStringArea(folder, 0, 10).status.ok()) << "a folder is no image";
}

TEST(StringBlock, RowsGoBackIntoTheirSlots)
{
    const std::vector<StringSlotText> rows = {{4, "AB"}, {2, "C"}};
    EXPECT_EQ(BuildStringBlock(rows, TranslationTable{}), bytesOf({0x41, 0x42, 0x00, 0x00, 0x43, 0x00}));
}

struct BlockCase {
    const char* name;
    std::vector<StringSlotText> rows;
    QByteArray block;
};

TEST(StringBlock, TextIsCutToLenMinusOneAndTheSlotKeepsItsLength)
{
    // Len includes the closing zero, so a slot of 4 takes ABC from ABCD. Text that is too long is
    // cut and does not push the next slot along: in LongerTextStillKeepsTheSlot, X still lands at
    // byte 3. Rows with a length of zero or less add no bytes.
    const BlockCase cases[] = {
        {"TextFillingTheSlotLosesItsLastCharacter", {{4, "ABCD"}}, bytesOf({0x41, 0x42, 0x43, 0x00})},
        {"LongerTextStillKeepsTheSlot", {{3, "ABCDEFG"}, {2, "X"}}, bytesOf({0x41, 0x42, 0x00, 0x58, 0x00})},
        {"ShortenedTextIsPaddedWithZeros", {{5, "A"}}, bytesOf({0x41, 0, 0, 0, 0})},
        {"EmptyTextIsAllZeros", {{3, ""}}, bytesOf({0, 0, 0})},
        {"LineBreakIsOneByte", {{5, "AB\nC"}}, bytesOf({0x41, 0x42, 0x0A, 0x43, 0x00})},
        {"OneByteSlotIsJustItsZero", {{1, "Z"}}, bytesOf({0x00})},
        {"RowsWithoutRoomTakeNone", {{0, "A"}, {-3, "B"}, {2, "C"}}, bytesOf({0x43, 0x00})},
        {"NoRows", {}, QByteArray()},
    };
    for (const BlockCase& c : cases)
        EXPECT_EQ(BuildStringBlock(c.rows, TranslationTable{}), c.block) << c.name;
}

TEST(StringBlock, WholeSlotIsRecodedAndTheLastByteStaysZero)
{
    // Desktop 0 written as phone FF: the padding changes, the slot's last byte does not.
    const TranslationTable t =
        TranslationTable::fromEntries({{0xFF, 0x00, kDesktopToPhoneOnly}, {0x80, 0xC0, kBothWays}});
    // The text is padded first, to C0 00 00 00, and then recoded as a whole to 80 FF FF FF. The
    // last byte is set to zero after that, so the slot still ends in a zero whatever the table
    // does.
    const std::vector<StringSlotText> rows = {{4, QByteArray("\xC0")}};
    EXPECT_EQ(BuildStringBlock(rows, t), bytesOf({0x80, 0xFF, 0xFF, 0x00}));
}

TEST(StringBlock, ScanThenBuildGivesTheAreaBackForRandomTables)
{
    // Areas ending in a zero byte: every slot then ends in a zero and comes back
    // unchanged through a table that maps phone codes back to themselves.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> codes(256);
    for (int i = 0; i < 256; ++i)
        codes[i] = static_cast<std::uint8_t>(i);
    for (int round = 0; round < 300; ++round) {
        // A permutation of the non-zero codes, its entries in random order,
        // then entries that clash with it and are never used (first match wins).
        std::vector<TranslationEntry> entries;
        // Shuffling from the second element leaves code 0 out. The table has no entry for it, so
        // slot boundaries stay zero in both directions.
        std::shuffle(codes.begin() + 1, codes.end(), rng);
        for (int i = 1; i < 256; ++i)
            entries.push_back({static_cast<std::uint8_t>(i), codes[i], kBothWays});
        std::shuffle(entries.begin(), entries.end(), rng);
        // Appended after the shuffle so that they stand last. Each non-zero code already has an
        // entry in both directions by then, so none of these is reached.
        for (int i = 0; i < 20; ++i)
            entries.push_back(
                {static_cast<std::uint8_t>(rng() % 255 + 1), static_cast<std::uint8_t>(rng() % 255 + 1), kBothWays});
        const TranslationTable table = TranslationTable::fromEntries(entries);
        // The comparison below depends on this: two phone codes sharing a desktop code could not
        // be told apart when written back.
        ASSERT_TRUE(table.roundTripsEveryPhoneCode());

        QByteArray area;
        const int size = static_cast<int>(rng() % 200) + 1;
        // At least a third of the bytes are zeros, which breaks the area into many short slots.
        for (int i = 0; i + 1 < size; ++i)
            area.append(static_cast<char>(rng() % 3 == 0 ? 0 : rng() % 256));
        // Every other area ends inside a string, as when the end offset cuts one.
        area.append(round % 2 ? '\0' : static_cast<char>(rng() % 255 + 1));
        const std::vector<StringSlot> found = ScanStringTable(view(area), 0x1000, table);
        std::vector<StringSlotText> rows;
        std::int64_t covered = 0;
        for (const StringSlot& s : found) {
            // Unterminated has to travel with the text. Without it the writer would put a zero
            // over the last letter of a slot that the area's end cut short.
            rows.push_back({s.Len, s.Text, s.Unterminated});
            covered += s.Len;
        }
        // Slots follow one another without gaps, so the sum of their lengths is how far the scan
        // got. An end mark can stop it early, hence the comparison with that part of the area
        // alone.
        ASSERT_EQ(BuildStringBlock(rows, table), area.left(covered)) << round;
        // If the scan stopped before the end, the end mark must be what stands there.
        ASSERT_TRUE(covered == area.size() || area.mid(covered, 4) == bytesOf({0x20, 0, 0, 0})) << round;
    }
}

// The end offset cut the string "CD": its slot has no zero byte in the area,
// and writing it back unedited must not put one over its last letter.
TEST(StringWriter, StringCutByTheEndOffsetIsWrittenBackUnchanged)
{
    const QByteArray area = bytesOf({0x41, 0x42, 0x00, 0x43, 0x44});
    const std::vector<StringSlot> found = ScanStringTable(view(area), 0x1000, TranslationTable{});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[0].Unterminated);
    EXPECT_TRUE(found[1].Unterminated);
    EXPECT_EQ(found[1].Len, 2);
    std::vector<StringSlotText> rows;
    for (const StringSlot& s : found)
        rows.push_back({s.Len, s.Text, s.Unterminated});
    EXPECT_EQ(BuildStringBlock(rows, TranslationTable{}), area);

    // Edited shorter, the rest of the slot is zero as for any string.
    rows[1].Text = "X";
    // The flag is still set on this row, yet X leaves a byte over and that byte is filled with
    // zero.
    EXPECT_EQ(BuildStringBlock(rows, TranslationTable{}), bytesOf({0x41, 0x42, 0x00, 0x58, 0x00}));
}

} // namespace
