/*
 * Runs the tool's srec, verify, sample and help commands as child processes and judges them by
 * exit code, by the text on both output streams and by the files left on disk. The tests expect 0
 * for success, 1 for a refusal or failure and 2 for bad usage. Most of them share a fixture with a
 * known 1000-byte image, which is turned into S-records and then serves as the reference for
 * checking them. Where srec_cat is installed it acts as an independent reader and writer. On
 * POSIX, resource limits set in the child stand for a full disk or little memory.
 */
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace orvane::test;

namespace {

// Gives each test its own folder holding in.bin, and keeps the same bytes in memory for computing
// expected values.
class ToolSRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factor 37 is odd, so the low byte runs through all 256 values before it repeats: 11,
        // 48, 85 and so on. Data shifted by a few bytes therefore never matches by chance.
        for (int i = 0; i < 1000; ++i)
            bytes.append(static_cast<char>((i * 37 + 11) & 0xFF));
        image = writeFile(dir, QStringLiteral("in.bin"), bytes);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QByteArray bytes;
    QString image;
};

TEST_F(ToolSRecord, WritesTheRangeAsTheEditorsDo)
{
    struct Case {
        QStringList options;
        qsizetype offset, length;
        // The address expected for the first byte. Without --address it equals the offset, as in
        // the second case, where offset 0x10 gives address 16.
        std::uint32_t address;
    };
    // The last case is the highest start that fits: 0xFFFFFC18 plus 1000 is exactly 2^32. One more
    // is refused in the next test.
    const Case cases[] = {
        {{}, 0, 1000, 0},
        {{QStringLiteral("--offset"), QStringLiteral("0x10"), QStringLiteral("--length"), QStringLiteral("17")},
         16,
         17,
         16},
        {{QStringLiteral("--offset"), QStringLiteral("100"), QStringLiteral("--address"), QStringLiteral("0x3CB5AC")},
         100,
         900,
         0x3CB5AC},
        {{QStringLiteral("--address"), QStringLiteral("0xFFFFFC18")},
         0,
         1000,
         0xFFFFFC18u}, // the last byte at 0xFFFFFFFF
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString out = path(QStringLiteral("o%1.s3").arg(n++));
        const ProcessResult r =
            runTool(QStringList{QStringLiteral("srec"), image, QStringLiteral("-o"), out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray text = readFile(out);
        // The header and, below, the termination record are the same in all four cases: neither
        // depends on the range or the address. Lines end in CR LF.
        EXPECT_TRUE(text.startsWith("S00E000042792054656D62726F6F6BD3\r\n"));
        EXPECT_TRUE(text.endsWith("\r\nS705A002000058\r\n"));
        // Sixteen data bytes to a record, rounded up: 1000 bytes give 63 records, 900 give 57 and
        // 17 give 2.
        const qsizetype records = (c.length + 15) / 16;
        EXPECT_EQ(text.count("\r\nS3"), records);
        // Only the comparison through srec_cat is left out when it is missing; the checks of the
        // text above have already run.
        if (peer(QStringLiteral("srec_cat")).isEmpty())
            continue;
        // The end is computed in 64 bits, as 0xFFFFFC18 plus 1000 would wrap to 0 in 32.
        // srecCatBytes leaves out the crop for that end.
        EXPECT_EQ(srecCatBytes(out, c.address, std::uint64_t{c.address} + c.length, out + QStringLiteral(".bin")),
                  bytes.mid(c.offset, c.length));
    }
}

TEST_F(ToolSRecord, RefusalsAndBadUsageWriteNothing)
{
    writeFile(dir, QStringLiteral("taken.s3"), "x");
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The limits are tested from just outside: offset 1001 lies past the end while 1000 is at the
    // end with nothing left, and 990 plus 11 is one byte too many. Values that cannot be parsed
    // and unknown arguments give 2, well-formed requests that cannot be met give 1.
    const Case cases[] = {
        {{QStringLiteral("--offset"), QStringLiteral("1001")}, 1, "lies past the end of the file (1000 bytes)"},
        {{QStringLiteral("--offset"), QStringLiteral("1000")}, 1, "no bytes to write"},
        {{QStringLiteral("--offset"), QStringLiteral("990"), QStringLiteral("--length"), QStringLiteral("11")},
         1,
         "reach past the end"},
        {{QStringLiteral("--address"), QStringLiteral("0xFFFFFC19")}, 1, "32-bit addresses"},
        {{QStringLiteral("--length"), QStringLiteral("0x")}, 2, "--length: '0x' is not a number"},
        {{QStringLiteral("--offset"), QStringLiteral("-1")}, 2, "--offset: '-1' is not a number"},
        {{QStringLiteral("--bogus")}, 2, "unknown option '--bogus'"},
        {{QStringLiteral("extra.bin")}, 2, "unexpected argument 'extra.bin'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so a file left by one cannot be taken for the output of
        // another.
        const QString out = path(QStringLiteral("r%1.s3").arg(n++));
        const ProcessResult r = runTool(QStringList{QStringLiteral("srec"), image, QStringLiteral("-o"), out} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.message;
        // The usage text must appear exactly when the exit code is 2. A refusal with 1 has a
        // single line that says why.
        EXPECT_EQ(r.err.contains("usage: orvane-tool srec"), c.exitCode == 2) << c.message;
        if (c.exitCode == 1) {
            EXPECT_EQ(r.err.count('\n'), 1) << "one line: " << r.err.toStdString();
        }
    }
#ifndef Q_OS_WIN // Windows has no file size limit to stand for a full disk.
    // A full disk (a file size limit fails the writes the same way) removes the
    // half-written file.
    const QString full = path(QStringLiteral("full.s3"));
    // The limit is set in the child before the tool starts and stays in force across exec, so the
    // test process itself is not limited.
    const ProcessResult cut = runTool({QStringLiteral("srec"), image, QStringLiteral("-o"), full}, {}, [] {
        const rlimit l{1024, 1024}; // the records take 3 KiB
        ::setrlimit(RLIMIT_FSIZE, &l);
    });
    // By default, passing the file size limit ends a process with SIGXFSZ. The exit code and the
    // message expected here need that signal ignored, so that the write returns an error.
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.err.contains("cannot write " + full.toUtf8())) << cut.err.toStdString();
    EXPECT_FALSE(QFile::exists(full));
#endif
    const ProcessResult taken =
        runTool({QStringLiteral("srec"), image, QStringLiteral("-o"), path(QStringLiteral("taken.s3"))});
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_TRUE(taken.err.contains("exists")) << taken.err.toStdString();
    // The old content must survive, not just the name.
    EXPECT_EQ(readFile(path(QStringLiteral("taken.s3"))), QByteArray("x"));
}

// An existing output is refused unless --force, which replaces it whole.
TEST_F(ToolSRecord, ForceReplacesAnExistingOutput)
{
    const QString out = path(QStringLiteral("taken.s3"));
    writeFile(dir, QStringLiteral("taken.s3"), "x");
    const QStringList args = {QStringLiteral("srec"), image, QStringLiteral("-o"), out, QStringLiteral("--length"),
                              QStringLiteral("3")};
    // First without --force, to show that the option alone makes the difference below.
    EXPECT_EQ(runTool(args).exitCode, 1);
    EXPECT_EQ(readFile(out), QByteArray("x"));
    const ProcessResult forced = runTool(args + QStringList{QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    // The old "x" must not remain at the front, so this is a replacement and not an append.
    EXPECT_TRUE(readFile(out).startsWith("S0")) << readFile(out).toStdString();
    // The two are in.bin and taken.s3. Hidden files are counted, so a temporary file with a
    // leading dot would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no file left beside it";

    // What is not a regular file is never replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.s3")));
    // --force does not extend to a folder: the run must fail and the folder must still be there.
    const ProcessResult folder = runTool({QStringLiteral("srec"), image, QStringLiteral("-o"),
                                          path(QStringLiteral("folder.s3")), QStringLiteral("--force")});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.s3"))).isDir());
}

TEST_F(ToolSRecord, VerifyAcceptsWhatSrecCatWritesInEveryAddressWidth)
{
    const QString srecCat = peer(QStringLiteral("srec_cat"));
    if (srecCat.isEmpty())
        GTEST_SKIP() << "srec_cat is not installed";
    // The number of address bytes is one more than the digit of the record type: 2 gives S1, 3
    // gives S2 and 4 gives S3.
    for (const char* width : {"2", "3", "4"}) {
        const QString out = path(QStringLiteral("cat%1.srec").arg(QLatin1String(width)));
        // The crop end is exclusive: 100 to 600 gives 500 bytes, the last at 599, or 0x257. No
        // offset is applied, so the addresses are positions in the image, where verify looks for
        // them. The start address makes srec_cat write a termination record.
        const ProcessResult made = runProgram(
            srecCat, {image, QStringLiteral("-binary"), QStringLiteral("-crop"), QStringLiteral("100"),
                      QStringLiteral("600"), QStringLiteral("-execution-start-address=0"), QStringLiteral("-o"), out,
                      QStringLiteral("-address-length=%1").arg(QLatin1String(width))});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        const ProcessResult r = runTool({QStringLiteral("verify"), out, image});
        EXPECT_EQ(r.exitCode, 0) << width << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("500 data bytes")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("address ranges: 0x64-0x257")) << r.out.toStdString();
        // Data records of 2, 3 and 4 address bytes are S1, S2 and S3.
        EXPECT_TRUE(r.out.contains(" S" + QByteArray::number(QByteArray(width).toInt() - 1))) << r.out.toStdString();
    }
}

// srec_cat writes no termination record unless given a start address, but
// ends with an S5 that counts the data records: whole, and said so.
TEST_F(ToolSRecord, VerifyTakesACountRecordForTheTerminationAndSaysSo)
{
    const QString srecCat = peer(QStringLiteral("srec_cat"));
    if (srecCat.isEmpty())
        GTEST_SKIP() << "srec_cat is not installed";
    const QString out = path(QStringLiteral("plain.srec"));
    // The same crop as in the test above, but without a start address.
    const ProcessResult made =
        runProgram(srecCat, {image, QStringLiteral("-binary"), QStringLiteral("-crop"), QStringLiteral("100"),
                             QStringLiteral("600"), QStringLiteral("-o"), out});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QByteArray text = readFile(out);
    // These two check what srec_cat wrote, not the tool: without an S5 record and without S9 the
    // rest of the test would prove nothing.
    ASSERT_TRUE(text.contains("\nS5")) << text.toStdString();
    ASSERT_FALSE(text.contains("\nS9")) << text.toStdString();
    const ProcessResult r = runTool({QStringLiteral("verify"), out, image});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("no termination record: the S5 record on line 18 counts all 16 data records"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("500 data bytes")) << r.out.toStdString();

    struct Case {
        const char* name;
        QByteArray text;
    };
    // Apart from the record type, a record holds only hex digits, so "S5" and "S1" can match only
    // at the start of a line.
    const qsizetype s5 = text.lastIndexOf("S5");
    const qsizetype s1 = text.indexOf("S1");
    // A count replaces the termination only if it comes after all the data and matches it. The
    // first text has no count left, and the second repeats the first data record after it, so 17
    // records face a count of 16.
    const Case cut[] = {
        {"the count cut off", text.left(s5)},
        {"a data record after the count", text + text.mid(s1, text.indexOf('\n', s1) + 1 - s1)},
    };
    for (const Case& c : cut) {
        const QString file = writeFile(dir, QStringLiteral("cut.srec"), c.text);
        const ProcessResult refused = runTool({QStringLiteral("verify"), file, image});
        EXPECT_EQ(refused.exitCode, 1) << c.name << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains("has no termination record")) << c.name << ": " << refused.err.toStdString();
        // Nothing may reach standard output on a refusal, so a script cannot mistake part of a
        // report for a result.
        EXPECT_TRUE(refused.out.isEmpty()) << c.name;
    }
}

TEST_F(ToolSRecord, VerifyReportsTheFirstFaultWithItsLine)
{
    const QString good = path(QStringLiteral("good.s3"));
    ASSERT_EQ(runTool({QStringLiteral("srec"), image, QStringLiteral("-o"), good}).exitCode, 0);
    const QByteArray text = readFile(good);
    // The unchanged file must pass first, so that each failure below comes from the one change
    // made.
    ASSERT_EQ(runTool({QStringLiteral("verify"), good, image}).exitCode, 0);

    // Line 5 (the fourth S3 record) with its checksum's last digit changed.
    QList<QByteArray> lines = text.split('\n');
    QByteArray& line5 = lines[4];
    // Splitting at the line feed leaves the CR as the last character, so the last checksum digit
    // is the one before it.
    const qsizetype digit = line5.size() - 2; // before the CR
    // Always yields a different digit: 0 becomes 1 and anything else becomes 0. The line is a
    // reference into the list, so the join below picks up the change.
    line5[digit] = line5[digit] == '0' ? '1' : '0';
    const QString flipped = writeFile(dir, QStringLiteral("flipped.s3"), lines.join('\n'));
    ProcessResult r = runTool({QStringLiteral("verify"), flipped, image});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("flipped.s3:5: checksum")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // A byte of the image differs from the records.
    QByteArray changed = bytes;
    // Flips one bit, which is certain to change the byte: 0x4F at position 500 becomes 0x0F.
    changed[500] = static_cast<char>(changed[500] ^ 0x40);
    const QString other = writeFile(dir, QStringLiteral("other.bin"), changed);
    r = runTool({QStringLiteral("verify"), good, other});
    EXPECT_EQ(r.exitCode, 1);
    // The message gives the byte from the records, not the one in the image: 500 * 37 + 11 has the
    // low byte 0x4F, so "4F" is expected.
    const QByteArray want =
        QByteArray::number(static_cast<std::uint8_t>(bytes[500]), 16).toUpper().rightJustified(2, '0');
    EXPECT_TRUE(r.err.contains("good.s3:33: byte at 0x1F4 is " + want)) << r.err.toStdString();

    // An image too short for the records.
    const QString shorter = writeFile(dir, QStringLiteral("short.bin"), bytes.left(999));
    r = runTool({QStringLiteral("verify"), good, shorter});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("good.s3:64: S3 record of 8 bytes at 0x3E0 reaches past the end"))
        << r.err.toStdString();
}

TEST_F(ToolSRecord, VerifyRefusesFilesWithoutDataOrTermination)
{
    const QString good = path(QStringLiteral("good.s3"));
    ASSERT_EQ(runTool({QStringLiteral("srec"), image, QStringLiteral("-o"), good}).exitCode, 0);
    const QByteArray text = readFile(good);
    // The header with its line end, so that a termination record can follow it directly.
    const QByteArray s0 = text.left(text.indexOf('\n') + 1);
    struct Case {
        const char* name;
        QByteArray text;
        const char* reason;
    };
    // The cuts fall between records, so each remaining line is whole and only the missing end can
    // be at fault. With a 34-byte header and 48 bytes to a full record, the first "S3" from
    // position 200 is at 226, which leaves four data records. A file without data gets that reason
    // even when its termination is missing too.
    const Case cases[] = {
        {"empty", QByteArray(), "holds no data record"},
        {"only blank lines", "\r\n\r\n", "holds no data record"},
        {"header and termination", s0 + "S705A002000058\r\n", "holds no data record"},
        {"cut after a data record", text.left(text.indexOf("S3", 200)), "has no termination record"},
        {"termination cut off", text.left(text.lastIndexOf("S7")), "has no termination record"},
    };
    for (const Case& c : cases) {
        const QString file = writeFile(dir, QStringLiteral("case.s3"), c.text);
        const ProcessResult r = runTool({QStringLiteral("verify"), file, image});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.reason)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
}

#ifndef Q_OS_WIN // Windows has no address-space limit of a process (setrlimit).
// Under a small address-space limit: the work must not grow with the image or
// the input (a whole-file read of either would fail for want of memory).
TEST_F(ToolSRecord, SrecAndVerifyWorkInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address-space limit";
#endif
    constexpr qint64 big = qint64{1} << 30; // sparse: costs no disk
    const QString sparse = path(QStringLiteral("sparse.bin"));
    {
        // The inner scope closes the file before the tool opens it.
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(big));
    }
    // The last 1000 bytes of the sparse file as records at their offset.
    const QString tail = path(QStringLiteral("tail.s3"));
    // Runs without the limit, as it only prepares the input. With no --address the records keep
    // their offset, so verify has to look near the end of the 1 GiB file.
    ASSERT_EQ(runTool({QStringLiteral("srec"), sparse, QStringLiteral("-o"), tail, QStringLiteral("--offset"),
                       QString::number(big - 1000)})
                  .exitCode,
              0);
    const auto limit = [] {
        // 512 MiB, half the size of the sparse file, so mapping or reading the whole file would
        // fail.
        const rlimit l{512ull << 20, 512ull << 20};
        ::setrlimit(RLIMIT_AS, &l);
    };
    const ProcessResult v = runTool({QStringLiteral("verify"), tail, sparse}, {}, limit);
    EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
    EXPECT_TRUE(v.out.contains("1000 data bytes")) << v.out.toStdString();
    // 256 MiB of input, 768 MiB of records, to standard output.
    const auto limitToNull = [&limit] {
        limit();
        const int fd = ::open("/dev/null", O_WRONLY);
        ::dup2(fd, 1);
    };
    // The input alone would fit under the limit, but its records would not: 16 bytes become a line
    // of 48. A tool that built the whole text before writing it would fail.
    const ProcessResult s = runTool({QStringLiteral("srec"), sparse, QStringLiteral("-o"), QStringLiteral("-"),
                                     QStringLiteral("--length"), QString::number(256 << 20)},
                                    {}, limitToNull);
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
}

#endif

// Every command that writes to standard output fails when what it writes does
// not arrive: a full device, or a pipe whose reader has gone.
TEST_F(ToolSRecord, AFailedWriteToStandardOutputFails)
{
    const QString good = path(QStringLiteral("good.s3"));
    ASSERT_EQ(runTool({QStringLiteral("srec"), image, QStringLiteral("-o"), good}).exitCode, 0);
    // Twelve bytes, enough of a table for export-table to get as far as writing its output.
    const QString table = writeFile(dir, QStringLiteral("empty.tra"), QByteArray("TMBK\x02", 5) + QByteArray(7, '\0'));
    const QStringList commands[] = {
        {QStringLiteral("srec"), image, QStringLiteral("-o"), QStringLiteral("-")},
        {QStringLiteral("verify"), good, image},
        {QStringLiteral("export-table"), table, QStringLiteral("-o"), QStringLiteral("-")},
        {QStringLiteral("--help")},
        {QStringLiteral("srec"), QStringLiteral("--help")},
    };
    // Each entry runs the tool with a standard output that fails in its own way, and each command
    // below is tried with each entry.
    const std::function<ProcessResult(const QStringList&)> outputs[] = {
#ifndef Q_OS_WIN // Windows has no device that is always full.
        [](const QStringList& args) {
            return runTool(args, {}, [] {
                // The device opens normally and fails only when written to, with ENOSPC, as a full
                // disk would.
                const int fd = ::open("/dev/full", O_WRONLY);
                ::dup2(fd, 1);
            });
        },
#endif
        [](const QStringList& args) { return runToolIntoClosedPipe(args); },
    };
    for (const QStringList& args : commands) {
        for (const auto& output : outputs) {
            const ProcessResult r = output(args);
            // Short texts such as the help may sit in a buffer until the end, so the error may
            // appear only on the last flush and must still decide the exit code. On a closed pipe,
            // SIGPIPE must not end the tool before it can report.
            EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains("cannot write to standard output")) << r.err.toStdString();
        }
    }
}

TEST(ToolHelp, EveryCommandHasHelpAndUsage)
{
    const ProcessResult top = runTool({QStringLiteral("--help")});
    EXPECT_EQ(top.exitCode, 0);
    const char* commands[] = {"fonts", "export-font", "import-font",  "export-strings", "import-strings",
                              "srec",  "verify",      "export-table", "sample"};
    for (const char* name : commands) {
        // The spaces around the name make this match a listed command and not part of a longer
        // one: "export-table" must not count for a shorter name.
        EXPECT_TRUE(top.out.contains(QByteArray("  ") + name + ' ')) << name;
        const ProcessResult help = runTool({QLatin1String(name), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << name;
        EXPECT_TRUE(help.out.startsWith(QByteArray("usage: orvane-tool ") + name + ' ')) << name;
        // Help that was asked for goes to standard output with 0; a command without its arguments
        // prints the usage as an error, with 2.
        const ProcessResult bare = runTool({QLatin1String(name)});
        EXPECT_EQ(bare.exitCode, 2) << name;
        EXPECT_TRUE(bare.err.contains(QByteArray("usage: orvane-tool ") + name)) << name;
    }
    const ProcessResult none = runTool({});
    EXPECT_EQ(none.exitCode, 2);
    const ProcessResult unknown = runTool({QStringLiteral("frobnicate")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command 'frobnicate'"));
}

TEST(ToolSample, WritesTheQuickStartFilesOnce)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("run"));
    const ProcessResult r = runTool({QStringLiteral("sample"), target});
    // A build may come without the sample, which is a reason to skip. Any other failure goes on to
    // the assertion below.
    if (r.exitCode == 1 && r.err.contains("no sample"))
        GTEST_SKIP() << "this build has no sample";
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QString image = target + QStringLiteral("/S10XEVL1.BIN");
    EXPECT_EQ(QFileInfo(image).size(), 4 * 1024 * 1024);
    // The tool reads its own sample at the default offsets.
    const ProcessResult fonts = runTool({QStringLiteral("fonts"), image, QStringLiteral("--json")});
    EXPECT_EQ(fonts.exitCode, 0);
    EXPECT_TRUE(fonts.out.contains("\"kind\":\"proportional\"")) << fonts.out.toStdString();
    // The image is given by its bare name, so the run needs the target as its working folder.
    const ProcessResult strings = runTool(
        {QStringLiteral("export-strings"), QStringLiteral("S10XEVL1.BIN"), QStringLiteral("-o"), QStringLiteral("-")},
        target);
    EXPECT_EQ(strings.exitCode, 0) << strings.err.toStdString();
    // Checks an entry from start to end: its address in the image, the line feed between the two
    // lines, and the Cyrillic text in UTF-8.
    EXPECT_TRUE(strings.out.contains("#: 0x227670\nmsgid \"Меню\"")) << strings.out.toStdString();
    // The hash is taken before the second run, which must refuse and leave the image's contents as
    // they were.
    const QByteArray before = sha256Of(image);
    const ProcessResult again = runTool({QStringLiteral("sample"), target});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(sha256Of(image), before);
}

#ifndef Q_OS_WIN // Windows has no file size limit to stand for a full disk.
TEST(ToolSample, AFullDiskLeavesNoFolderBehind)
{
    QTemporaryDir dir;
    // Neither "new" nor "run" exists yet, so the tool has to create two levels and remove both
    // when it fails.
    const QString target = dir.filePath(QStringLiteral("new/run"));
    // A file size limit fails the writes as a full disk does.
    const ProcessResult r = runTool({QStringLiteral("sample"), target}, {}, [] {
        // 64 KiB, far less than the 4 MiB image, so the image cannot be written whole.
        const rlimit l{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &l);
    });
    if (r.exitCode == 1 && r.err.contains("no sample"))
        GTEST_SKIP() << "this build has no sample";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("S10XEVL1.BIN")) << r.err.toStdString();
    // Checks the upper folder: removing only "run" would leave "new" behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new"))));
    // A folder that was there already stays.
    ASSERT_TRUE(QDir().mkpath(target));
    // The same failure with the folder made beforehand: only what the run itself created may be
    // removed.
    EXPECT_EQ(runTool({QStringLiteral("sample"), target}, {},
                      [] {
                          const rlimit l{64 << 10, 64 << 10};
                          ::setrlimit(RLIMIT_FSIZE, &l);
                      })
                  .exitCode,
              1);
    EXPECT_TRUE(QFileInfo(target).isDir());
    // The folder is kept, but without a partly written image in it.
    EXPECT_TRUE(QDir(target).isEmpty());
}
#endif

} // namespace
