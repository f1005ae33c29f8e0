#pragma once

#include "support/ProcessRun.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

// Runs the built orvane-tool, and the peer programs the tests check its files
// with, as separate processes.
namespace orvane::test {

// `inChild` runs in the child before the tool starts (limits, redirections).
inline ProcessResult runTool(const QStringList& args, const QString& workDir = {},
                             const std::function<void()>& inChild = {})
{
    return runProgram(QStringLiteral(ORVANE_TOOL_PROGRAM), args, workDir, inChild);
}

// The path of a peer program, or empty when it is not installed.
inline QString peer(const QString& name) { return QStandardPaths::findExecutable(name); }

// The bytes srec_cat reads from an S-record file between two addresses.
inline QByteArray srecCatBytes(const QString& srecPath, std::uint64_t first, std::uint64_t end, const QString& outPath)
{
    QStringList args{srecPath};
    // srec_cat 1.64 trips over its own assertion when a crop ends at 2^32.
    if (end <= 0xFFFFFFFFu)
        args << QStringLiteral("-crop") << QString::number(first) << QString::number(end);
    args << QStringLiteral("-offset") << QStringLiteral("-%1").arg(first) << QStringLiteral("-o") << outPath
         << QStringLiteral("-binary");
    const ProcessResult r = runProgram(peer(QStringLiteral("srec_cat")), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile f(outPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// orvane-tool with its standard output on a pipe whose reading end is already
// closed, so that every write fails (EPIPE on POSIX, ERROR_NO_DATA on
// Windows).
inline ProcessResult runToolIntoClosedPipe(const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
    p.setArguments(args);
#ifdef Q_OS_WIN
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return {};
    CloseHandle(readEnd);
    p.setCreateProcessArgumentsModifier([writeEnd](QProcess::CreateProcessArguments* a) {
        a->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
        a->startupInfo->hStdOutput = writeEnd;
    });
    ProcessResult r = runProcess(p);
    CloseHandle(writeEnd);
    return r;
#else
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    ::close(pipeFds[0]);
    const int writeEnd = pipeFds[1];
    p.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, 1); });
    ProcessResult r = runProcess(p);
    ::close(writeEnd);
    return r;
#endif
}

} // namespace orvane::test

namespace orvane::test {

// orvane-tool with `input` on its standard input.
inline ProcessResult runToolWithInput(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
    p.setArguments(args);
    return runProcess(p, &input);
}

} // namespace orvane::test
