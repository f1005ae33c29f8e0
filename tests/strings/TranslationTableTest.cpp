/*
 * Builds translation table files in memory, loads them and checks which code each byte turns into
 * when read from the phone or written to it. The file helpers set the header and the entries
 * separately, so a file can claim more entries than it holds. A table takes over a file's entries
 * only when the load succeeds; after a failure the earlier ones stay in use. Lookups go by the
 * first entry that matches in file order, and the random test holds them against a plain search.
 */
#include "strings/TranslationTable.h"

#include "support/ByteList.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace orvane;

namespace {

// A table file: the 12-byte header and the raw entry bytes given.
QByteArray tableFile(std::uint8_t kind, std::uint16_t count, const QByteArray& entryBytes, const char* magic = "TMBK")
{
    // Exactly four bytes are taken, without the string's closing zero, so magic has to point to at
    // least four characters.
    QByteArray f(magic, 4);
    f.append(static_cast<char>(kind));
    f.append('\x55'); // reserved bytes are never read
    // The count is stored low byte first: 2 becomes 02 00. It is not derived from entryBytes,
    // which lets the cases pair a count with too few or too many bytes.
    f.append(static_cast<char>(count & 0xFF));
    f.append(static_cast<char>(count >> 8));
    f.append("\xAA\xAA\xAA\xAA", 4);
    f.append(entryBytes);
    return f;
}

using orvane::test::bytesOf;

QByteArray shortEntry(std::uint8_t phone, std::uint8_t desktop)
{
    // Reserved bytes set, so a reader that took them for codes would show it.
    return bytesOf({phone, 0x7E, desktop, 0x7E});
}

// Six bytes against the short form's four, with the direction in the fifth.
QByteArray longEntry(std::uint8_t phone, std::uint8_t desktop, std::uint8_t direction)
{
    return bytesOf({phone, 0x7E, desktop, 0x7E, direction, 0x7E});
}

// Recodes a single byte in place. b is a copy, so the caller's value is untouched and a code
// without an entry comes back as it went in.
std::uint8_t toDesktop(const TranslationTable& t, std::uint8_t b)
{
    t.phoneToDesktop(MutableBytes(&b, 1));
    return b;
}

std::uint8_t toPhone(const TranslationTable& t, std::uint8_t b)
{
    t.desktopToPhone(MutableBytes(&b, 1));
    return b;
}

// The entries value is compared only when result is kTableLoaded; the failing cases just carry a 0
// there.
struct LoadCase {
    const char* name;
    QByteArray file;
    std::int32_t result;
    std::uint32_t entries;
};

class TranslationLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TranslationLoadTest, ResultAndEntryCount)
{
    const LoadCase& c = GetParam();
    // Start from a loaded one-entry table so that a failure visibly keeps it.
    TranslationTable t = TranslationTable::fromEntries({{0x10, 0x20, kBothWays}});
    EXPECT_EQ(t.loadFromBytes(c.file), c.result);
    if (c.result == kTableLoaded) {
        EXPECT_EQ(t.entryCount(), c.entries);
    } else {
        // Both the count and the mapping are checked, so a failed load that cleared or half filled
        // the table would be caught.
        ASSERT_EQ(t.entryCount(), 1u);
        EXPECT_EQ(toDesktop(t, 0x10), 0x20);
    }
}

// Two short entries take 8 bytes and two long ones 12. With the 12-byte header that makes the 20
// and 24 bytes in the case names.
const QByteArray twoShort = shortEntry(0x80, 0xC0) + shortEntry(0x81, 0xC1);
const QByteArray twoLong = longEntry(0x80, 0xC0, 1) + longEntry(0x81, 0xC1, 1);

// Kind 1 selects entries of 4 bytes; the kinds 0, 2 and FF are read as entries of 6. So
// KindTwoIsLongForm20Bytes fails: two long entries need 24 bytes and the file has 20. A count of
// FFFF would need 12 + 65535 * 6 = 393222 bytes, far more than the 24 present. Bytes after the
// last entry do no harm.
INSTANTIATE_TEST_SUITE_P(
    Files, TranslationLoadTest,
    ::testing::Values(LoadCase{"CountZero", tableFile(1, 0, {}), kTableLoaded, 0},
                      LoadCase{"CountZeroLongForm", tableFile(0, 0, {}), kTableLoaded, 0},
                      LoadCase{"ShortEntriesExactly20Bytes", tableFile(1, 2, twoShort), kTableLoaded, 2},
                      LoadCase{"ShortEntries19Bytes", tableFile(1, 2, twoShort.left(7)), kTableBadFormat, 0},
                      LoadCase{"LongEntriesExactly24Bytes", tableFile(0, 2, twoLong), kTableLoaded, 2},
                      LoadCase{"LongEntries23Bytes", tableFile(0, 2, twoLong.left(11)), kTableBadFormat, 0},
                      LoadCase{"KindTwoIsLongForm20Bytes", tableFile(2, 2, twoShort), kTableBadFormat, 0},
                      LoadCase{"KindFFIsLongForm", tableFile(0xFF, 2, twoLong), kTableLoaded, 2},
                      LoadCase{"TrailingBytesIgnored", tableFile(1, 1, shortEntry(1, 2) + "junk"), kTableLoaded, 1},
                      LoadCase{"WrongMagic", tableFile(1, 0, {}, "TMBJ"), kTableBadFormat, 0},
                      LoadCase{"LowerCaseMagic", tableFile(1, 0, {}, "tmbk"), kTableBadFormat, 0},
                      LoadCase{"ElevenBytes", tableFile(1, 0, {}).left(11), kTableBadFormat, 0},
                      LoadCase{"EmptyFile", QByteArray(), kTableBadFormat, 0},
                      LoadCase{"CountFFFFWithoutEntries", tableFile(0, 0xFFFF, twoLong), kTableBadFormat, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TranslationTableFile, MissingFileFolderAndEmptyNameCannotBeOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TranslationTable t = TranslationTable::fromEntries({{0x10, 0x20, kBothWays}});
    EXPECT_EQ(t.load(dir.filePath("missing.tra")), kTableCannotOpen);
    EXPECT_EQ(t.load(dir.path()), kTableCannotOpen);
    EXPECT_EQ(t.load(QString()), kTableCannotOpen);
    // The table is unchanged after three failed loads in a row.
    EXPECT_EQ(toDesktop(t, 0x10), 0x20);

    const QString good = test::writeFile(dir, "good.tra", tableFile(1, 1, shortEntry(0x31, 0x41)));
    EXPECT_EQ(t.load(good), kTableLoaded);
    EXPECT_EQ(toDesktop(t, 0x31), 0x41);
    EXPECT_EQ(toDesktop(t, 0x10), 0x10) << "a good load replaces the previous entries";
}

TEST(TranslationTableFile, ShortFormEntriesWorkBothWays)
{
    TranslationTable t;
    ASSERT_EQ(t.loadFromBytes(tableFile(1, 1, shortEntry(0x31, 0xC0))), kTableLoaded);
    ASSERT_EQ(t.entries().size(), 1u);
    // A short entry holds no direction, so the loader has to supply this one.
    EXPECT_EQ(t.entries()[0].Direction, kBothWays);
    EXPECT_EQ(toDesktop(t, 0x31), 0xC0);
    EXPECT_EQ(toPhone(t, 0xC0), 0x31);
}

// The two flags are the expected outcome for an entry that maps phone 31 to desktop 41 with this
// direction byte.
struct DirectionCase {
    std::uint8_t direction;
    bool reading; // phone -> desktop
    bool writing; // desktop -> phone
};

class TranslationDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(TranslationDirectionTest, EntryIsUsedOnlyInItsDirections)
{
    const DirectionCase& c = GetParam();
    TranslationTable t;
    ASSERT_EQ(t.loadFromBytes(tableFile(0, 1, longEntry(0x31, 0x41, c.direction))), kTableLoaded);
    // When the direction rules the entry out, the byte passes through unchanged, so 31 stays 31.
    EXPECT_EQ(toDesktop(t, 0x31), c.reading ? 0x41 : 0x31);
    EXPECT_EQ(toPhone(t, 0x41), c.writing ? 0x31 : 0x41);
    // The reverse lookups never apply.
    EXPECT_EQ(toDesktop(t, 0x41), 0x41);
    EXPECT_EQ(toPhone(t, 0x31), 0x31);
}

// Bit 1 allows both ways, bit 2 writing only and bit 4 reading only; the other bits have no
// effect. FC has bit 4 but neither 1 nor 2, so it only reads. 0A is 8 + 2, so it only writes, and
// 6 is 4 + 2, which gives both ways.
INSTANTIATE_TEST_SUITE_P(Directions, TranslationDirectionTest,
                         ::testing::Values(DirectionCase{1, true, true}, DirectionCase{2, false, true},
                                           DirectionCase{4, true, false}, DirectionCase{0, false, false},
                                           DirectionCase{8, false, false}, DirectionCase{0xF8, false, false},
                                           DirectionCase{3, true, true}, DirectionCase{6, true, true},
                                           DirectionCase{0xFC, true, false}, DirectionCase{0x0A, false, true}));

TEST(TranslationRecoding, ManyToOneWritesBackTheFirstEntry)
{
    TranslationTable t;
    ASSERT_EQ(t.loadFromBytes(tableFile(1, 2, shortEntry(0x80, 0xC0) + shortEntry(0x81, 0xC0))), kTableLoaded);
    std::uint8_t s[] = {0x80, 0x81, 0x41};
    t.phoneToDesktop(s);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(s), 3), QByteArray("\xC0\xC0\x41"));
    // C0 has two phone codes to choose from and the first entry wins, so the 81 comes back as 80.
    // That loss is what roundTripsEveryPhoneCode reports below.
    t.desktopToPhone(s);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(s), 3), QByteArray("\x80\x80\x41"));
    EXPECT_FALSE(t.roundTripsEveryPhoneCode());
}

TEST(TranslationRecoding, MappingsNeverChain)
{
    // A -> B and B -> C: A becomes B and stays B, in both directions.
    TranslationTable t;
    ASSERT_EQ(t.loadFromBytes(tableFile(1, 2, shortEntry('A', 'B') + shortEntry('B', 'C'))), kTableLoaded);
    std::uint8_t s[] = {'A', 'B', 'C'};
    t.phoneToDesktop(s);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(s), 3), QByteArray("BCC"));
    // Writing looks codes up from the other side: B becomes A, C becomes B, and A, which no entry
    // has as its desktop code, stays A.
    std::uint8_t w[] = {'A', 'B', 'C'};
    t.desktopToPhone(w);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(w), 3), QByteArray("AAB"));
}

TEST(TranslationRecoding, ZeroBytesAreRecodedToo)
{
    TranslationTable t;
    ASSERT_EQ(t.loadFromBytes(tableFile(0, 1, longEntry(0x00, 0x5F, 4))), kTableLoaded);
    // The length alone decides where recoding stops; a zero byte is neither skipped nor taken as
    // the end of the text.
    std::uint8_t s[] = {0x41, 0x00, 0x00};
    t.phoneToDesktop(s);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(s), 3), QByteArray("A__"));
}

TEST(TranslationRecoding, EmptyTableLeavesEveryByte)
{
    for (const QByteArray& file : {tableFile(1, 0, {}), tableFile(0, 0, {})}) {
        // Starting with one entry shows that loading an empty table really drops the old mapping
        // of 1 to 2.
        TranslationTable t = TranslationTable::fromEntries({{1, 2, kBothWays}});
        ASSERT_EQ(t.loadFromBytes(file), kTableLoaded);
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(toDesktop(t, static_cast<std::uint8_t>(b)), b);
            ASSERT_EQ(toPhone(t, static_cast<std::uint8_t>(b)), b);
        }
        EXPECT_TRUE(t.roundTripsEveryPhoneCode());
    }
}

// The obvious form: search the entries in file order for every byte.
std::uint8_t linearRecode(const std::vector<TranslationEntry>& entries, bool toDesktopSide, std::uint8_t b)
{
    for (const TranslationEntry& e : entries) {
        // The masks combine the direction bits: 5 is both ways or reading, 3 is both ways or
        // writing.
        const bool used = toDesktopSide ? (e.Direction & 5) != 0 : (e.Direction & 3) != 0;
        const std::uint8_t source = toDesktopSide ? e.PhoneCode : e.DesktopCode;
        // An entry whose direction does not fit is passed over even when its code matches, so a
        // later entry for the same code can still apply.
        if (used && source == b)
            return toDesktopSide ? e.DesktopCode : e.PhoneCode;
    }
    return b;
}

TEST(TranslationRecoding, LookupMatchesLinearFirstMatchSearchForRandomTables)
{
    std::mt19937 rng(20240613);
    for (int round = 0; round < 200; ++round) {
        // Counts from 0 to 399 include the empty table, and those above 256 are certain to repeat
        // a source code.
        const int count = static_cast<int>(rng() % 400);
        // A narrow code range in some rounds makes duplicate sources common.
        const unsigned range = (round % 3 == 0) ? 16 : 256;
        QByteArray entries;
        const bool shortForm = round % 4 == 1;
        for (int i = 0; i < count; ++i) {
            const auto phone = static_cast<std::uint8_t>(rng() % range);
            const auto desktop = static_cast<std::uint8_t>(rng() % range);
            // Directions 0 to 15 include 0 and 8, which allow neither way, so some entries are
            // there only to be skipped.
            entries += shortForm ? shortEntry(phone, desktop)
                                 : longEntry(phone, desktop, static_cast<std::uint8_t>(rng() % 16));
        }
        TranslationTable t;
        ASSERT_EQ(t.loadFromBytes(tableFile(shortForm ? 1 : 0, static_cast<std::uint16_t>(count), entries)),
                  kTableLoaded);
        ASSERT_EQ(t.entryCount(), static_cast<std::uint32_t>(count));
        std::uint8_t all[256];
        std::uint8_t back[256];
        // Both arrays start with each index holding its own value, so after recoding the element
        // at b is the code that b turned into.
        for (int b = 0; b < 256; ++b)
            all[b] = back[b] = static_cast<std::uint8_t>(b);
        t.phoneToDesktop(all);
        t.desktopToPhone(back);
        for (int b = 0; b < 256; ++b) {
            // The expected value is worked out from the entries the table itself reports, in its
            // own order, so the lookup is tested apart from the parsing.
            ASSERT_EQ(all[b], linearRecode(t.entries(), true, static_cast<std::uint8_t>(b))) << round << " " << b;
            ASSERT_EQ(back[b], linearRecode(t.entries(), false, static_cast<std::uint8_t>(b))) << round << " " << b;
        }
    }
}

TEST(LoadedTableTest, FreeFunctionsActOnTheLoadedTableAndFailuresKeepIt)
{
    TranslationTable table;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = test::writeFile(dir, "a.tra", tableFile(1, 1, shortEntry(0x01, 0xC0)));
    // The header announces one entry and none follows, so this load fails on its format and not on
    // opening the file.
    const QString bad = test::writeFile(dir, "b.tra", tableFile(1, 1, {}));
    std::uint8_t s[] = {0x01, 0x01};
    PhoneToDesktop(table, s, 2);
    EXPECT_EQ(s[0], 0x01) << "no table loaded yet";

    // The good load comes first, so that the two failures after it have a mapping to leave in
    // place.
    EXPECT_EQ(table.load(good), kTableLoaded);
    EXPECT_EQ(table.load(bad), kTableBadFormat);
    EXPECT_EQ(table.load(dir.filePath("none.tra")), kTableCannotOpen);
    PhoneToDesktop(table, s, 1);
    EXPECT_EQ(s[0], 0xC0);
    EXPECT_EQ(s[1], 0x01) << "only `length` bytes are recoded";
    // C0 goes back to 01. The second byte is already 01, which is no desktop code in this table,
    // so it stays.
    DesktopToPhone(table, s, 2);
    EXPECT_EQ(s[0], 0x01);
    // Both bytes are 01 again at this point and would turn into C0 if anything were recoded. A
    // negative length and a null pointer must each do nothing.
    PhoneToDesktop(table, s, -1);
    PhoneToDesktop(table, nullptr, 5);
    EXPECT_EQ(s[0], 0x01);
}

} // namespace
