// diff's report that cannot be written is trouble (2) with a message, never
// "different" (1) or "identical" (0).
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace orvane::test;

namespace {

// Each command line runs once with its output readable, to pin the status it normally ends with,
// and then with outputs that fail. Both 0 and 1 must turn into 2 there, so a script cannot mistake
// a lost report for a result.
TEST(ToolDiffOutput, AReportThatCannotBeWrittenExitsTwoWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(runTool({QStringLiteral("sample"), dir.path()}).exitCode, 0);
    const QString a = dir.filePath(QStringLiteral("S10XEVL1.BIN"));
    QByteArray changed = readFile(a);
    // XOR with 0xFF flips all eight bits, so the byte differs whatever the sample holds.
    changed[0x3CC020] = static_cast<char>(changed[0x3CC020] ^ 0xFF); // a glyph byte of font 0
    const QString b = writeFile(dir, QStringLiteral("changed.bin"), changed);
    const QString table = dir.filePath(QStringLiteral("RussianUPLowerS100.tra"));

    // A way to run the tool with a standard output that fails.
    struct Output {
        const char* what;
        std::function<ProcessResult(const QStringList&)> run;
    };
    const Output outputs[] = {
#ifndef Q_OS_WIN // Windows has no device that is always full.
        {"/dev/full",
         [](const QStringList& args) {
             return runTool(args, {}, [] {
                 // Opening /dev/full succeeds and writing to it fails with "no space left", so the
                 // error appears at the write or the flush, not at the start.
                 const int fd = ::open("/dev/full", O_WRONLY);
                 ::dup2(fd, 1);
             });
         }},
#endif
        {"a closed pipe", [](const QStringList& args) { return runToolIntoClosedPipe(args); }},
    };
    struct Case {
        QStringList args;
        int status; // with the report written
    };
    const Case cases[] = {
        {{QStringLiteral("diff"), a, a, QStringLiteral("--table"), table}, 0},
        {{QStringLiteral("diff"), a, b, QStringLiteral("--table"), table}, 1},
        {{QStringLiteral("diff"), a, b, QStringLiteral("--table"), table, QStringLiteral("--json")}, 1},
    };
    // The JSON report is a case of its own so that its write is checked as well as the text
    // report's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(runTool(c.args).exitCode, c.status);
        for (const Output& out : outputs) {
            SCOPED_TRACE(out.what);
            const ProcessResult r = out.run(c.args);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.err.contains("orvane-tool diff: cannot write to standard output")) << r.err.toStdString();
        }
    }
}

} // namespace
