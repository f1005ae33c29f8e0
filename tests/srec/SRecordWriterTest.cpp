/*
 * Checks the S-record text, from single lines to whole files and streamed output. Small inputs are
 * compared with lines worked out by hand, while larger ones are read back through external tools
 * or compared with the output of objcopy; those tests are skipped where the tools cannot run. The
 * streaming tests then take the in-memory file as their reference, so they rely on the earlier
 * tests for its correctness. A line holds at most 16 data bytes, and most of the lengths used here
 * lie around multiples of that.
 */
#include "srec/SRecordWriter.h"

#include "support/SRecordPeer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

// Makes count bytes that rise by one from first and wrap after FF: bytesFrom(0xFE, 4) gives FE FF
// 00 01. Neighbouring bytes differ, so a shifted or repeated byte shows in a comparison.
QByteArray bytesFrom(int first, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b.append(static_cast<char>((first + i) & 0xFF));
    return b;
}

// Runs WriteSRecords on an empty array and returns the text it appended. The return value must be
// 0 even for input that writes nothing, such as empty data or another kind.
QByteArray write(std::uint8_t kind, std::uint32_t address, const QByteArray& data)
{
    QByteArray file;
    EXPECT_EQ(WriteSRecords(file, kind, address, reinterpret_cast<const std::uint8_t*>(data.constData()),
                            static_cast<std::int32_t>(data.size())),
              0);
    return file;
}

// One call of WriteSRecords and its expected text. The name also becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct LineCase {
    const char* name;
    std::uint8_t kind;
    std::uint32_t address;
    QByteArray data;
    const char* lines; // the whole output, CR LF included
};

class SRecordLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SRecordLines, AreWrittenByteForByte)
{
    const LineCase& c = GetParam();
    // The expected text is taken up to its terminating zero, which works because the output is
    // plain hex text without zero bytes.
    EXPECT_EQ(write(c.kind, c.address, c.data), QByteArray(c.lines));
}

// The count covers address, data and checksum, and the checksum is the complement of the low byte
// of the sum. For "abc" at 100: count 08 = 4 + 3 + 1, sum 08 + 01 + 61 + 62 + 63 = 12F, complement
// of 2F = D0. A header has a two-byte address, hence 06 and D3. Twenty bytes at 1F8 split after
// 16, not at a 16-byte boundary, so the second line starts at 1F8 + 10 = 208 (hex).
INSTANTIATE_TEST_SUITE_P(
    Cases, SRecordLines,
    ::testing::Values(LineCase{"HeaderAbc", 0, 0, "abc", "S0060000616263D3\r\n"},
                      LineCase{"HeaderIgnoresAddress", 0, 0x12345678, "abc", "S0060000616263D3\r\n"},
                      LineCase{"DataAbcAt100", 3, 0x100, "abc", "S30800000100616263D0\r\n"},
                      LineCase{"TwentyBytesAt1F8", 3, 0x1F8, bytesFrom(0, 20),
                               "S315000001F8000102030405060708090A0B0C0D0E0F79\r\nS3090000020810111213A6\r\n"},
                      LineCase{"Termination", 7, 0, QByteArray(), "S705A002000058\r\n"},
                      LineCase{"TerminationIgnoresItsArguments", 7, 0xDEADBEEF, "xyz", "S705A002000058\r\n"},
                      // count 06 + address 00000000 + FA = 0x100: the checksum is FF.
                      LineCase{"ChecksumFF", 3, 0, QByteArray(1, char(0xFA)), "S30600000000FAFF\r\n"},
                      // A sum whose low byte is FF gives the checksum 00.
                      LineCase{"ChecksumZero", 3, 0, QByteArray(1, char(0xF9)), "S30600000000F900\r\n"},
                      LineCase{"AddressMostSignificantFirst", 3, 0xA1B2C3D4, QByteArray(1, char(0x00)),
                               "S306A1B2C3D4000F\r\n"},
                      LineCase{"EmptyHeaderWritesNothing", 0, 0, QByteArray(), ""},
                      LineCase{"EmptyDataWritesNothing", 3, 0x100, QByteArray(), ""},
                      LineCase{"OtherKindWritesNothing", 1, 0, "abc", ""}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST(SRecords, SixteenBytesMakeOneFullRecordAndSeventeenTwo)
{
    const QByteArray sixteen = write(3, 0x1000, bytesFrom(0x40, 16));
    ASSERT_EQ(sixteen.count("\r\n"), 1);
    EXPECT_TRUE(sixteen.startsWith("S31500001000"));
    // 2 for the type, 2 for the count, 8 for the address, 32 for the data, 2 for the checksum and
    // 2 for CR LF make 48.
    EXPECT_EQ(sixteen.size(), 48); // the longest line

    const QByteArray seventeen = write(3, 0x1000, bytesFrom(0x40, 17));
    const QList<QByteArray> lines = seventeen.split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last LF
    // split() took the LF away but left the CR, so the LF is put back before comparing. The first
    // 16 bytes must give the same line whether or not more follow.
    EXPECT_EQ(lines[0] + '\n', sixteen);
    // count 06, address 00001010, data 50; 06+10+10+50 = 0x76 -> 0x89.
    EXPECT_EQ(lines[1], QByteArray("S3060000101050"
                                   "89\r"));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(SRecords, AppendToWhatTheFileAlreadyHolds)
{
    QByteArray file("S0060000616263D3\r\n");
    const QByteArray abc("abc");
    WriteSRecords(file, 3, 0x100, reinterpret_cast<const std::uint8_t*>(abc.constData()), 3);
    // The termination takes nothing from its data arguments, so a null pointer with length 0 is
    // fine here.
    WriteSRecords(file, 7, 0, nullptr, 0);
    EXPECT_EQ(file, QByteArray("S0060000616263D3\r\nS30800000100616263D0\r\nS705A002000058\r\n"));
}

TEST(SRecords, EveryByteValueReadsBackThroughSrecCat)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    // Three rounds of 256 values make 768 bytes, which fill 48 full records. The start address
    // 3CB5AC is not a multiple of 16, so the records straddle 16-byte boundaries.
    QByteArray all;
    for (int round = 0; round < 3; ++round)
        all += bytesFrom(0, 256);
    const QByteArray file = buildSRecordFile({{0x3CB5AC, all}});
    const SRecordReadBack back = readBackSRecords(file);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expectedBytes({{0x3CB5AC, all}}));
}

TEST(SRecords, BlocksOfEveryLengthUpTo40ReadBackAtTheirAddresses)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    std::vector<SRecordBlock> blocks;
    std::map<std::uint32_t, std::uint8_t> expected;
    // Length 1 lies at 10003 and length 40 at 280078 (hex). The furthest a block reaches into its
    // page is 3 * 40 + 40 = 160 bytes, so blocks cannot overlap and each byte has one expected
    // address.
    for (int length = 1; length <= 40; ++length) {
        // Blocks a page apart, starting at odd places so records cross 16-byte lines.
        const std::uint32_t address = 0x10000u * static_cast<std::uint32_t>(length) + 3u * length;
        const QByteArray data = bytesFrom(length * 7, length);
        blocks.push_back({address, data});
        for (int i = 0; i < length; ++i)
            expected[address + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(data[i]);
    }
    const QByteArray file = buildSRecordFile(blocks);

    const SRecordReadBack back = readBackSRecords(file);
    ASSERT_TRUE(back.ok) << back.complaint.toStdString();
    EXPECT_EQ(back.bytes, expected);

    // One S0, ceil(L / 16) S3 per block, one S7; every line within 48 characters.
    int dataRecords = 0;
    // Rounds up: 16 bytes give 1 record, 17 give 2. Over all lengths that is 16 * 1 + 16 * 2 + 8 *
    // 3 = 72 records.
    for (int length = 1; length <= 40; ++length)
        dataRecords += (length + 15) / 16;
    const QList<QByteArray> lines = file.split('\n');
    // The three on top are the header, the termination and the empty rest after the last LF: 72 +
    // 3 = 75.
    ASSERT_EQ(lines.size(), dataRecords + 3);
    EXPECT_TRUE(lines.last().isEmpty());
    // Stops before the empty rest, which has no CR. The 1 added to the size stands for the LF that
    // split() removed.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
        EXPECT_LE(lines[i].size() + 1, 48) << i;
    }
}

TEST(SRecords, FileHasTheHeaderFirstAndTheTerminationLast)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    // The second block has the lower address, so the expected text also fixes that blocks keep the
    // order they are given in and are not sorted. Header count 0E = 2 address bytes + 11
    // characters + 1 checksum.
    const QByteArray file = buildSRecordFile({{0x20, "AB"}, {0x10, "C"}});
    EXPECT_EQ(file, QByteArray("S00E000042792054656D62726F6F6BD3\r\n"
                               "S30700000020414255\r\n"
                               "S3060000001043A6\r\n"
                               "S705A002000058\r\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.s3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Closing flushes the text to disk before the other program opens the file.
    f.close();
    const QString info = srecInfo(path);
    EXPECT_TRUE(info.contains(QStringLiteral("Header: \"By Tembrook\""))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Execution Start Address: A0020000"))) << info.toStdString();
    EXPECT_TRUE(runSrecCat(path).ok);
}

TEST(SRecords, PeerNoticesABrokenChecksum)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    // The read-back check itself must be able to fail.
    QByteArray file = buildSRecordFile({{0x100, "abc"}});
    // Only the data line ends in D0, so just its checksum is spoilt; the count, address and data
    // stay valid.
    file.replace("D0\r\n", "D1\r\n");
    EXPECT_FALSE(readBackSRecords(file).ok);
}

TEST(SRecords, DataRecordsMatchThoseOfObjcopy)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    // binutils writes the same S3 lines for a block (its S0 and S7 differ).
    if (!QFile::exists(QStringLiteral("/usr/bin/objcopy")))
        GTEST_SKIP() << "objcopy is not installed";
    QTemporaryDir dir;
    // One byte, one full record, two full records and 5 bytes, and 62 full records and 8 bytes.
    for (int length : {1, 16, 37, 1000}) {
        QByteArray block;
        for (int i = 0; i < length; ++i)
            block.append(static_cast<char>((i * 73 + length) & 0xFF));
        const QString bin = dir.filePath(QStringLiteral("b%1.bin").arg(length));
        const QString out = dir.filePath(QStringLiteral("b%1.s3").arg(length));
        QFile f(bin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(block);
        f.close();
        QProcess p;
        // The binary input starts at address 0, so --change-addresses moves it to the address
        // given to write() below. The other switches ask for S3 records with 16 data bytes, as the
        // writer makes them.
        p.start(QStringLiteral("/usr/bin/objcopy"),
                {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), QStringLiteral("srec"),
                 QStringLiteral("--srec-forceS3"), QStringLiteral("--srec-len=16"),
                 QStringLiteral("--change-addresses"), QStringLiteral("0x3CB5AC"), bin, out});
        // False when the program could not be started or ran for more than a minute, which ends
        // the test before its exit code is used.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QFile r(out);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        QByteArray theirs;
        // Splitting at the LF leaves the CR in the line, so the line ends are compared as well as
        // the digits.
        for (const QByteArray& line : r.readAll().split('\n'))
            if (line.startsWith("S3"))
                theirs += line + '\n';
        EXPECT_EQ(write(3, 0x3CB5AC, block), theirs) << length;
    }
}

TEST(SRecords, SizeForecastMatchesWhatIsWritten)
{
    // The lengths lie on both sides of one and two full records. For kind 3, length 17 takes 48
    // characters for the full line and 18 for the one-byte line, 66 in all; length 0 takes none.
    // Address and content do not change the size, so 0 and 'x' will do.
    for (int length : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
        EXPECT_EQ(sRecordBytesFor(3, length), write(3, 0, QByteArray(length, 'x')).size()) << length;
        EXPECT_EQ(sRecordBytesFor(0, length), write(0, 0, QByteArray(length, 'x')).size()) << length;
    }
}

// The streamed file is byte for byte the in-memory one, whatever the block
// sizes, and no piece is larger than the fixed buffer or ends inside a line.
TEST(SRecordStream, GivesTheInMemoryFileInWholeLinePieces)
{
    // The empty list still has to match the in-memory file. In the fourth case the address after
    // the last byte would be 100000000 (hex), which no longer fits in 32 bits. In the last, every
    // 16 data bytes become a 48-character line, so the length gives about three buffers of text,
    // and 5 bytes more for a short last record.
    const std::vector<std::vector<SRecordBlock>> cases = {
        {},
        {{0x100, bytesFrom(0, 3)}},
        {{0x227670, bytesFrom(7, 1000)}, {0, bytesFrom(1, 17)}},
        {{0xFFFFFFF0u, bytesFrom(3, 16)}}, // the last record ends at the top of the address space
        {{0x10, bytesFrom(5, 3 * static_cast<int>(kSRecordChunkBytes) / 48 * 16 + 5)}}, // several pieces
    };
    for (const auto& blocks : cases) {
        QByteArray streamed;
        std::size_t largest = 0;
        bool wholeLines = true;
        // The sink collects the pieces and checks each as it comes. The test for size >= 2 comes
        // first so that the two indexes behind it cannot fall outside the piece.
        EXPECT_TRUE(writeSRecordFile(blocks, [&](const char* data, std::size_t size) {
            largest = std::max(largest, size);
            wholeLines = wholeLines && size >= 2 && data[size - 2] == '\r' && data[size - 1] == '\n';
            streamed.append(data, static_cast<qsizetype>(size));
            return true;
        }));
        EXPECT_EQ(streamed, buildSRecordFile(blocks)) << blocks.size();
        EXPECT_LE(largest, kSRecordChunkBytes);
        EXPECT_TRUE(wholeLines);
    }
}

TEST(SRecordStream, ABlockInPiecesOfWholeRecordsGivesTheSameLines)
{
    const QByteArray block = bytesFrom(9, 1000);
    QByteArray streamed;
    SRecordEncoder encoder([&](const char* data, std::size_t size) {
        streamed.append(data, static_cast<qsizetype>(size));
        return true;
    });
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.constData());
    // The 1 subtracted leaves out the zero that ends the string constant, which must not get into
    // the header record.
    encoder.header(reinterpret_cast<const std::uint8_t*>(kSRecordHeader), sizeof kSRecordHeader - 1);
    // The pieces hold 20 records, 1 record, and 41 records with 8 bytes left over. Those before
    // the last must be multiples of 16 bytes, since a short record in the middle would give other
    // lines than the whole block does. The caller adds the address of each piece itself.
    encoder.data(0x4000, bytes, 320);
    encoder.data(0x4000 + 320, bytes + 320, 16);
    encoder.data(0x4000 + 336, bytes + 336, 664);
    encoder.termination();
    // The collected text is compared only once finish() has reported success.
    ASSERT_TRUE(encoder.finish());
    EXPECT_EQ(streamed, buildSRecordFile({{0x4000, block}}));
}

TEST(SRecordStream, ARefusingSinkStopsTheEncoder)
{
    // Sixteen data bytes become 48 characters, so this block makes about twelve buffers of text,
    // far more than the two pieces the sink gets to see.
    const QByteArray block = bytesFrom(0, 4 * static_cast<int>(kSRecordChunkBytes));
    int calls = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2). The refusal must also come
    // back as the result of writeSRecordFile.
    const bool ok = writeSRecordFile({{0, block}}, [&calls](const char*, std::size_t) { return ++calls < 2; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, 2); // nothing more after the refusal
}

} // namespace
