// Windows: the tool stopped by Ctrl+C while it writes. The tool runs on this
// program's console, and the event is sent to the console the moment the
// output's draft appears in the folder (a change notification tells), so
// mid-write. It ends as the system ends a program on Ctrl+C, and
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

BOOL WINAPI letPass(DWORD event) { return event == CTRL_C_EVENT ? TRUE : FALSE; }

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
    // own when this one has no window), where Ctrl+C reaches both.
    tool.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* a) { a->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW); });
    tool.start();
    ASSERT_TRUE(tool.waitForStarted(30000));
    ASSERT_TRUE(waitForDraft(dir.path(), tool)) << "the tool ended before its draft appeared";
    // This program lets the event pass; the tool's cleanup acts on it.
    SetConsoleCtrlHandler(letPass, TRUE);
    const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD error = GetLastError();
    if (!sent) {
        SetConsoleCtrlHandler(letPass, FALSE);
        tool.kill();
        tool.waitForFinished(60000);
        GTEST_SKIP() << "this console delivers no Ctrl+C (error " << error
                     << "): Wine's does only on a terminal (tools/windows/wine-tests.sh runs this there)";
    }
    const bool finished = tool.waitForFinished(60000);
    SetConsoleCtrlHandler(letPass, FALSE);
    ASSERT_TRUE(finished);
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

INSTANTIATE_TEST_SUITE_P(CtrlC, ToolConsoleInterrupted,
                         ::testing::Values(ConsoleCase{"New", {}, false},
                                           ConsoleCase{"Force", {QStringLiteral("--force")}, true}),
                         [](const ::testing::TestParamInfo<ConsoleCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
