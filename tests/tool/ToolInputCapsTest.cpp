// Every input the tool reads, standard input too, goes through a limit that
// its refusal names, and verify's summary stays short whatever the file.
#include "sample/SampleFiles.h"
#include "srec/SRecordWriter.h"
#include "support/TempDir.h"
#include "tool/Cli.h"
#include "tool/Output.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

class ToolInputCaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = writeFile(dir, QStringLiteral("S10XEVL1.BIN"), makeSampleImage());
        table = writeFile(dir, QStringLiteral("RussianUPLowerS100.tra"), makeSampleTranslationTable());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A file of `size` bytes that takes no room on the disk.
    QString sparse(const QString& name, qint64 size) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));
        return path(name);
    }
    QTemporaryDir dir;
    QString image;
    QString table;
};

constexpr qint64 kCap = 64 * 1024 * 1024;
const char* const kCapWords = "64 MiB (67108864 bytes)";

// Files one byte over the limit, given by name: each is refused before a
// byte of it is read, and the refusal names the limit.
TEST_F(ToolInputCaps, FilesOverTheirLimitAreRefusedNamingIt)
{
    struct Case {
        const char* name;
        QString file;
        QStringList args;
    };
    const QString over = QString::number(kCap + 1);
    const Case cases[] = {
        {"BDF",
         QStringLiteral("big.bdf"),
         {QStringLiteral("import-font"), image, QStringLiteral("1"), QStringLiteral("0"), path("big.bdf"),
          QStringLiteral("--srec"), path("out.s3")}},
        {"PO",
         QStringLiteral("big.po"),
         {QStringLiteral("import-strings"), image, path("big.po"), QStringLiteral("--table"), table,
          QStringLiteral("--srec"), path("out.s3")}},
        {"CSV",
         QStringLiteral("big.csv"),
         {QStringLiteral("import-strings"), image, path("big.csv"), QStringLiteral("--table"), table,
          QStringLiteral("--srec"), path("out.s3")}},
        {"S-record", QStringLiteral("big.s3"), {QStringLiteral("verify"), path("big.s3"), image}},
    };
    for (const Case& c : cases) {
        sparse(c.file, kCap + 1);
        const ProcessResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(kCapWords)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(path("out.s3"))) << c.name;
    }
    // An S-record file may be as large as four times its image.
    const QString bigImage = sparse(QStringLiteral("big.bin"), kCap);
    const ProcessResult r = runTool({QStringLiteral("verify"), path("big.s3"), bigImage});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("big.s3:1: the line does not begin with 'S'")) << r.err.toStdString();
}

// Standard input that never ends, or ends only past the limit.
TEST_F(ToolInputCaps, StandardInputIsReadUpToItsLimit)
{
    struct Case {
        const char* name;
        QStringList args;
        const char* words; // what the refusal says
    };
    const Case cases[] = {
        {"font file",
         {QStringLiteral("import-font"), image, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-"),
          QStringLiteral("--srec"), path("out.s3")},
         "font file on standard input holds more than 64 MiB (67108864 bytes)"},
        {"translations",
         {QStringLiteral("import-strings"), image, QStringLiteral("-"), QStringLiteral("--table"), table,
          QStringLiteral("--srec"), path("out.s3")},
         "file on standard input holds more than 64 MiB (67108864 bytes)"},
        // A line longer than any record is a fault as soon as it is seen.
        {"S-record file", {QStringLiteral("verify"), QStringLiteral("-"), image}, "-:1: the line does not begin"},
    };
    for (const Case& c : cases) {
#ifdef Q_OS_WIN
        // Windows has no endless device: the input is one byte over the limit.
        const ProcessResult r = runToolWithInput(c.args, QByteArray(static_cast<qsizetype>(kCap + 1), '\0'));
#else
        const ProcessResult r = runTool(c.args, {}, [] {
            const int zero = ::open("/dev/zero", O_RDONLY);
            ::dup2(zero, 0);
        });
#endif
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.words)) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.s3"))) << c.name;
    }
    // Blank lines are no fault, so only the limit ends them.
    const ProcessResult r = runToolWithInput({QStringLiteral("verify"), QStringLiteral("-"), image},
                                             QByteArray(static_cast<qsizetype>(kCap + 1), '\n'));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("S-record file on standard input holds more than 64 MiB")) << r.err.toStdString();
}

// The readers behind these refusals take the limit as an argument: at the
// limit an input is whole, one byte over it is refused, from a file as from
// standard input.
TEST_F(ToolInputCaps, AnInputOfExactlyTheLimitIsWholeAndOneByteMoreIsRefused)
{
    const QByteArray content(100, 'x');
    const QString file = writeFile(dir, QStringLiteral("in.txt"), content);
    EXPECT_EQ(tool::readInputFile(file, QStringLiteral("file"), 100), content);
    try {
        tool::readInputFile(file, QStringLiteral("file"), 99);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const cli::Refusal& refusal) {
        EXPECT_TRUE(refusal.text.contains("holds more than 99 bytes")) << refusal.text.toStdString();
    }
    for (const qint64 cap : {qint64{100}, qint64{99}}) {
        tool::InputStream in(file, QStringLiteral("file"));
        char buffer[64];
        qint64 total = 0;
        bool refused = false;
        try {
            while (const std::size_t got = in.read(buffer, sizeof buffer, cap))
                total += static_cast<qint64>(got);
        } catch (const cli::Refusal&) {
            refused = true;
        }
        EXPECT_EQ(refused, cap < 100) << cap;
        if (!refused) {
            EXPECT_EQ(total, 100);
        }
    }
    EXPECT_EQ(tool::capText(64 << 20), QStringLiteral("64 MiB (67108864 bytes)"));
    EXPECT_EQ(tool::capText(2048), QStringLiteral("2 KiB (2048 bytes)"));
    EXPECT_EQ(tool::capText(99), QStringLiteral("99 bytes"));
}

// The string table is read only as far as the image holds it, and no more
// of it than a string table takes.
TEST_F(ToolInputCaps, AStringAreaLargerThanAStringTableIsRefused)
{
    const QString big = sparse(QStringLiteral("big.bin"), 2 * 1024 * 1024);
    const ProcessResult r = runTool({QStringLiteral("export-strings"), big, QStringLiteral("--table"), table,
                                     QStringLiteral("--start"), QStringLiteral("0"), QStringLiteral("--end"),
                                     QStringLiteral("0x7FFFFFFF"), QStringLiteral("-o"), path("out.po")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("the image holds 2097152 bytes from 0x0 to 0x7FFFFFFF, and a string table takes at "
                               "most 524288 bytes"))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.po")));
    // An end offset past a small image is no refusal: what it holds is read.
    const ProcessResult small = runTool({QStringLiteral("export-strings"), image, QStringLiteral("--table"), table,
                                         QStringLiteral("--start"), QStringLiteral("0x3F0000"), QStringLiteral("--end"),
                                         QStringLiteral("0x7FFFFFFF"), QStringLiteral("-o"), path("small.po")});
    EXPECT_EQ(small.exitCode, 0) << small.err.toStdString();
}

// Records of every other 16 bytes make as many ranges as records: the
// summary names the first of them and counts the others.
TEST_F(ToolInputCaps, VerifySummarisesManyRanges)
{
    const QByteArray bytes = makeSampleImage();
    std::vector<SRecordBlock> blocks;
    constexpr int kBlocks = 20000;
    for (int i = 0; i < kBlocks; ++i)
        blocks.push_back({static_cast<std::uint32_t>(32 * i), bytes.mid(32 * i, 16)});
    const QString file = writeFile(dir, QStringLiteral("gaps.s3"), buildSRecordFile(blocks));
    const ProcessResult r = runTool({QStringLiteral("verify"), file, image});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("address ranges: 0x0-0xF, 0x20-0x2F,")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(", 0x1E0-0x1EF and 19984 more\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("0x200-0x20F"));
    EXPECT_LT(r.out.size(), 1000);
    EXPECT_TRUE(r.out.contains("320000 data bytes")) << r.out.toStdString();

    // The same through standard input, and a difference found after a gap.
    QByteArray changed = bytes;
    changed[32 * 19999 + 3] = static_cast<char>(changed[32 * 19999 + 3] ^ 1);
    const QString other = writeFile(dir, QStringLiteral("other.bin"), changed);
    const ProcessResult piped =
        runToolWithInput({QStringLiteral("verify"), QStringLiteral("-"), other}, readFile(file));
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_TRUE(piped.err.contains(QByteArray("byte at ") + "0x9C3E3")) << piped.err.toStdString();
}

// A fault of the file is said before a difference from the image, though
// the difference comes first in the file.
TEST_F(ToolInputCaps, VerifySaysAFaultOfTheFileBeforeADifference)
{
    QByteArray changed = makeSampleImage();
    changed[0] = static_cast<char>(changed[0] ^ 1);
    const QString other = writeFile(dir, QStringLiteral("other.bin"), changed);
    QByteArray text = buildSRecordFile({{0, makeSampleImage().left(64)}});
    text.insert(text.lastIndexOf("S7"), "S3XX\r\n");
    const ProcessResult r = runToolWithInput({QStringLiteral("verify"), QStringLiteral("-"), other}, text);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("-:6: character 3 ('X') is not a hexadecimal digit")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("byte at"));
}

} // namespace
