// Windows: the tool stopped by Ctrl+Break while it writes. The tool runs in a
// process group of its own on this program's console; the event is sent the
// moment the output's draft appears in the folder (a change notification
// tells), so mid-write. It ends as the system ends a program on Ctrl+C, and
// leaves the folder as it was.
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

using namespace orvane::test;

namespace {

// What the system gives a console program ended by Ctrl+C or Ctrl+Break.
constexpr DWORD kInterruptedStatus = 0xC000013A;

bool hasDraft(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith(QLatin1Char('.')); });
}

// Blocks until a name beginning with a dot is in the folder, or the process
// ends first.
bool waitForDraft(const QString& folder, QProcess& tool)
{
    const HANDLE change = FindFirstChangeNotificationW(QDir::toNativeSeparators(folder).toStdWString().c_str(), FALSE,
                                                       FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    if (change == INVALID_HANDLE_VALUE)
        return false;
    bool found = false;
    while (!(found = hasDraft(folder)) && tool.state() != QProcess::NotRunning) {
        if (WaitForSingleObject(change, 5000) == WAIT_OBJECT_0)
            FindNextChangeNotification(change);
    }
    FindCloseChangeNotification(change);
    return found;
}

struct ConsoleCase {
    const char* name;
    QStringList args; // after the input and output names
    bool force;       // out.s3 holds "old" and the tool replaces it
};

class ToolConsoleInterrupted : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ToolConsoleInterrupted, SRecordOutputIsRemovedOrKept)
{
    const ConsoleCase& c = GetParam();
    QTemporaryDir dir;
    // 64 MiB of holes: some 180 MB of records, far from written when the
    // event comes.
    const QString in = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(64 << 20));
    }
    const QString out = dir.filePath(QStringLiteral("out.s3"));
    if (c.force)
        writeFile(dir, QStringLiteral("out.s3"), "old");

    QProcess tool;
    tool.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
    tool.setArguments(QStringList{QStringLiteral("srec"), in, QStringLiteral("-o"), out} + c.args);
    // On this program's console (QProcess gives a program a console of its
    // own when this one has no window), in a group of its own, so that the
    // event reaches the tool alone.
    tool.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* a) {
        a->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW);
        a->flags |= CREATE_NEW_PROCESS_GROUP;
    });
    tool.start();
    ASSERT_TRUE(tool.waitForStarted(30000));
    ASSERT_TRUE(waitForDraft(dir.path(), tool)) << "the tool ended before its draft appeared";
    if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(tool.processId()))) {
        tool.kill();
        tool.waitForFinished(60000);
        GTEST_SKIP() << "no console shared with the tool to send Ctrl+Break through (error " << GetLastError() << ")";
    }
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(static_cast<DWORD>(tool.exitCode()), kInterruptedStatus) << "the tool finished before the event";

    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("big.bin"));
    if (c.force) {
        EXPECT_EQ(readFile(out), QByteArray("old"));
        left.removeAll(QStringLiteral("out.s3"));
    } else {
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    EXPECT_EQ(left, QStringList()) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(CtrlBreak, ToolConsoleInterrupted,
                         ::testing::Values(ConsoleCase{"New", {}, false},
                                           ConsoleCase{"Force", {QStringLiteral("--force")}, true}),
                         [](const ::testing::TestParamInfo<ConsoleCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
