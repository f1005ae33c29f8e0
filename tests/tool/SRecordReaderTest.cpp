/*
 * Checks the S-record reader in its two forms: readSRecords over a whole file, and SRecordLines
 * fed one line at a time. Files come from the project's own writer or are spelled out by hand with
 * their checksums, so both the round trip and the format itself are covered. Reading stops at the
 * first fault, which is reported with its kind, its line and a text, and the records before it
 * stay available.
 */
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(SRecordReader, ReadsBackWhatTheWriterWrites)
{
    QByteArray block;
    for (int i = 0; i < 20; ++i)
        block.append(static_cast<char>(i * 13));
    // The 20-byte block splits into records of 16 and 4 bytes, the second at 0x1F8 + 16 = 0x208.
    // With the header, the three bytes of abc and the termination that makes five records.
    const QByteArray file = buildSRecordFile({{0x1F8, block}, {0x3CB5AC, QByteArray("abc")}});
    const SRecordFile r = readSRecords(file);
    ASSERT_TRUE(r.ok()) << r.faultText.toStdString();
    ASSERT_EQ(r.records.size(), 5u);
    EXPECT_EQ(r.records[0].type, 0);
    EXPECT_EQ(r.bytesOf(r.records[0]), QByteArrayView("By Tembrook"));
    EXPECT_EQ(r.records[1].address, 0x1F8u);
    EXPECT_EQ(r.records[1].dataLength, 16u);
    EXPECT_EQ(r.records[2].address, 0x208u);
    EXPECT_EQ(r.bytesOf(r.records[1]).toByteArray() + r.bytesOf(r.records[2]).toByteArray(), block);
    EXPECT_EQ(r.records[3].line, 4);
    EXPECT_EQ(r.bytesOf(r.records[3]), QByteArrayView("abc"));
    EXPECT_EQ(r.records[4].type, 7);
    EXPECT_EQ(r.records[4].address, 0xA0020000u);
    // The two adjacent records of the first block join into one range, whose end is exclusive:
    // 0x1F8 + 20 = 0x20C.
    const auto ranges = dataRanges(r);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, 0x1F8u);
    EXPECT_EQ(ranges[0].end, 0x1F8u + 20);
    EXPECT_EQ(ranges[1].first, 0x3CB5ACu);
}

TEST(SRecordReader, EveryAddressWidthAndLineEnd)
{
    // S1/S9 (16-bit), S2/S8 (24-bit), S5/S6 counts; LF and CR LF, no final line end.
    const QByteArray text = "S00600004844521B\n"
                            "S1061000616263C3\r\n"
                            "S20701234561626369\n"
                            "S5030002FA\n"
                            "S804000000FB";
    const SRecordFile r = readSRecords(text);
    ASSERT_TRUE(r.ok()) << r.faultLine << ": " << r.faultText.toStdString();
    ASSERT_EQ(r.records.size(), 5u);
    EXPECT_EQ(r.records[1].address, 0x1000u);
    EXPECT_EQ(r.records[2].type, 2);
    EXPECT_EQ(r.records[2].address, 0x012345u);
    EXPECT_EQ(r.bytesOf(r.records[2]), QByteArrayView("abc"));
    EXPECT_EQ(r.records[4].type, 8);
}

TEST(SRecordReader, FirstFaultIsNamedWithItsLine)
{
    const QByteArray good = "S00600004844521B\r\nS1061000616263C3\r\n";
    struct Case {
        QByteArray lastLine;
        SRecordFault fault;
    };
    // Apart from the fault under test the lines are consistent: S107... has a checksum that fits
    // its wrong count, and S905... one that fits its data. The line with a trailing space also has
    // an odd number of digits, yet the bad character is what gets reported.
    const Case cases[] = {
        {"X1061000616263C3", SRecordFault::NotARecord},
        {"S4061000616263C3", SRecordFault::BadType},
        {"SA061000616263C3", SRecordFault::BadType},
        {"S", SRecordFault::BadType},
        {"S1061000616263CG", SRecordFault::BadHexDigit},
        {"S1061000616263C3 ", SRecordFault::BadHexDigit},
        {"S1061000616263C", SRecordFault::OddDigitCount},
        {"S1021000", SRecordFault::TooShort},
        {"S1071000616263C2", SRecordFault::CountMismatch},
        {"S1061000616263C4", SRecordFault::ChecksumMismatch}, // one digit of the checksum changed
        {"S1061000616363C3", SRecordFault::ChecksumMismatch}, // one data digit changed
        {"S5030002FA", SRecordFault::RecordCountWrong},       // counts 2 data records, 1 read
        {"S9050000616237", SRecordFault::DataInControlRecord},
    };
    for (const Case& c : cases) {
        const SRecordFile r = readSRecords(good + c.lastLine + "\r\n");
        EXPECT_EQ(r.fault, c.fault) << c.lastLine.constData() << ": " << r.faultText.toStdString();
        EXPECT_EQ(r.faultLine, 3) << c.lastLine.constData();
        EXPECT_EQ(r.records.size(), 2u) << c.lastLine.constData();
        EXPECT_FALSE(r.faultText.isEmpty());
    }
}

TEST(SRecordReader, NothingButBlankLinesAfterTheTermination)
{
    const QByteArray terminated = "S1061000616263C3\r\nS705A002000058\r\n";
    EXPECT_TRUE(readSRecords(terminated + "\r\n\n").ok());
    // The added record is valid in itself; its place after the S7 line is the fault.
    const SRecordFile r = readSRecords(terminated + "S1061000616263C3\r\n");
    EXPECT_EQ(r.fault, SRecordFault::AfterTermination);
    EXPECT_EQ(r.faultLine, 3);
}

TEST(SRecordReader, ChecksumOfEveryByteValue)
{
    // One record per byte value, each checked by the reader.
    QByteArray all;
    for (int v = 0; v < 256; ++v)
        all.append(static_cast<char>(v));
    // The block's last byte lies at 0xFFFFFFFF, so its end, 0x100000000, no longer fits 32 bits.
    const SRecordFile r = readSRecords(buildSRecordFile({{0xFFFFFF00u, all}}));
    ASSERT_TRUE(r.ok());
    QByteArray back;
    for (const SRecord& rec : r.records)
        if (isDataRecord(rec.type))
            back += r.bytesOf(rec).toByteArray();
    EXPECT_EQ(back, all);
}

} // namespace

// Lines given one at a time, as verify reads them: a line cut at the longest
// a record takes is at fault for its first bad character, or else as too long.
TEST(SRecordLines, ACutLineIsAtFaultForItsFirstCharactersOrItsLength)
{
    const QByteArray digits(SRecordLines::kMaxLineChars - 2, '0');
    struct Case {
        const char* name;
        QByteArray line;
        SRecordFault fault;
        const char* words;
    };
    const Case cases[] = {
        {"no record", QByteArray(SRecordLines::kMaxLineChars, '\0'), SRecordFault::NotARecord, "does not begin"},
        {"bad type", "S4" + digits, SRecordFault::BadType, "unknown record type 'S4'"},
        {"bad digit", "S3" + digits.left(10) + "G" + digits.mid(11), SRecordFault::BadHexDigit, "character 13 ('G')"},
        {"too long", "S3" + digits, SRecordFault::CountMismatch, "line too long: more than 256 bytes"},
    };
    // A fault is final for its reader, so each case gets a new one.
    for (const Case& c : cases) {
        SRecordLines lines;
        EXPECT_TRUE(lines.line("S00600004844521B")) << c.name;
        EXPECT_TRUE(lines.hasRecord());
        // The second argument says that the line was cut at the limit.
        EXPECT_FALSE(lines.line(c.line, true)) << c.name;
        EXPECT_EQ(lines.fault(), c.fault) << c.name;
        EXPECT_EQ(lines.faultLine(), 2) << c.name;
        EXPECT_TRUE(lines.faultText().contains(QLatin1String(c.words)))
            << c.name << ": " << lines.faultText().toStdString();
        // This termination line is valid alone, so its refusal comes from the earlier fault.
        EXPECT_FALSE(lines.line("S9030000FC")) << "nothing is read after a fault";
    }
    // The longest record fits whole.
    QByteArray longest = "S3FF00000000" + QByteArray(2 * 250, 'A');
    // Count FF covers 4 address bytes, 250 data bytes and the checksum. The zero address adds
    // nothing: 0xFF + 250 * 0xAA = 0xA703, which gives the checksum FC.
    unsigned sum = 0xFF;
    for (int i = 0; i < 250; ++i)
        sum += 0xAA;
    longest += QByteArray::number(0xFF - (sum & 0xFF), 16).toUpper().rightJustified(2, '0') + '\r';
    // 12 characters up to the address, 500 data digits, 2 checksum digits and the CR make 515.
    ASSERT_EQ(longest.size(), SRecordLines::kMaxLineChars);
    SRecordLines lines;
    EXPECT_TRUE(lines.line(longest)) << lines.faultText().toStdString();
    EXPECT_EQ(lines.record().dataLength, 250u);
    EXPECT_EQ(lines.recordData().size(), 250);
}
