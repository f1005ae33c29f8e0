// The tool stopped by a signal while it writes: the signal is sent the moment
// the output's draft appears in the folder (inotify tells), so mid-write. With
// SIGINT, SIGTERM or SIGHUP the tool ends by that signal and leaves the folder
// as it was; with SIGKILL, which nothing can catch, at least no output under
// its final name.
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

using namespace orvane::test;

namespace {

struct InterruptCase {
    const char* name;
    int signal;
    bool force; // out.s3 holds "old" and the tool replaces it
};

const InterruptCase kCases[] = {
    {"SIGINT", SIGINT, false},        {"SIGTERM", SIGTERM, false},      {"SIGHUP", SIGHUP, false},
    {"SIGINT_Force", SIGINT, true},   {"SIGTERM_Force", SIGTERM, true}, {"SIGKILL", SIGKILL, false},
    {"SIGKILL_Force", SIGKILL, true},
};

// Blocks until a name beginning with a dot is created in the folder.
bool waitForDraft(int watch)
{
    alignas(inotify_event) char buffer[4096];
    while (true) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && e->name[0] == '.')
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

class ToolInterrupted : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(ToolInterrupted, SRecordOutputIsRemovedOrKept)
{
    const InterruptCase& c = GetParam();
    QTemporaryDir dir;
    // 64 MiB of holes: some 180 MB of records, far from written when the
    // signal comes.
    const QString in = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64 << 20));
    }
    const QString out = dir.filePath(QStringLiteral("out.s3"));
    if (c.force)
        writeFile(dir, QStringLiteral("out.s3"), "old");

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE), 0);
    QProcess tool;
    tool.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
    QStringList args{QStringLiteral("srec"), in, QStringLiteral("-o"), out};
    if (c.force)
        args << QStringLiteral("--force");
    tool.setArguments(args);
    tool.start();
    ASSERT_TRUE(tool.waitForStarted(30000));
    ASSERT_TRUE(waitForDraft(watch));
    ::close(watch);
    ::kill(static_cast<pid_t>(tool.processId()), c.signal);
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit) << "the tool finished before the signal";

    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("big.bin"));
    if (c.force) {
        EXPECT_EQ(readFile(out), QByteArray("old"));
        left.removeAll(QStringLiteral("out.s3"));
    } else {
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    if (c.signal == SIGKILL) {
        for (const QString& name : left)
            EXPECT_TRUE(name.startsWith(QLatin1String(".out.s3."))) << name.toStdString();
    } else {
        EXPECT_EQ(left, QStringList()) << "left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(EachSignal, ToolInterrupted, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InterruptCase>& param) {
                             return std::string(param.param.name);
                         });

// `sample` fills a folder of its own under a temporary name: stopped at any
// moment it leaves the whole folder or nothing, so that a second run is not
// refused.
TEST(ToolInterruptedSample, LeavesTheWholeFolderOrNothing)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE), 0);
    QProcess tool;
    tool.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
    tool.setArguments({QStringLiteral("sample"), run});
    tool.start();
    ASSERT_TRUE(tool.waitForStarted(30000));
    ASSERT_TRUE(waitForDraft(watch));
    ::close(watch);
    ::kill(static_cast<pid_t>(tool.processId()), SIGTERM);
    ASSERT_TRUE(tool.waitForFinished(60000));

    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (tool.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(tool.exitCode(), 0);
        EXPECT_EQ(left, QStringList{QStringLiteral("run")});
        EXPECT_EQ(QDir(run).entryList(QDir::Files).size(), 2);
    } else {
        EXPECT_EQ(left, QStringList()) << "left behind";
    }
    // Either way a second run into a fresh name goes through.
    const ProcessResult again = runTool({QStringLiteral("sample"), dir.filePath(QStringLiteral("again"))});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

} // namespace
