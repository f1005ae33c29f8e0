#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Runs a program as a separate process and collects what it wrote and how it
// ended.
namespace orvane::test {

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool started = false;
};

// Starts a process set up by the caller and waits for its end; with `input`, that
// is written to its standard input, which is then closed.
inline ProcessResult runProcess(QProcess& p, const QByteArray* input = nullptr)
{
    ProcessResult r;
    // Wine's CreateProcess fails now and then with ERROR_INTERNAL_ERROR (about
    // one start in 10,000 on a busy machine), which says nothing about the
    // program: a start that failed made no process, and is tried again.
#ifdef Q_OS_WIN
    constexpr int kStarts = 3;
#else
    constexpr int kStarts = 1;
#endif
    for (int start = 0; start < kStarts && !r.started && p.state() == QProcess::NotRunning; ++start) {
        p.start();
        r.started = p.waitForStarted(30000);
    }
    if (!r.started) {
        // Said where a test prints the standard error, so that a failure
        // names the cause rather than an exit code of -1.
        r.err = "[the test: " + p.program().toLocal8Bit() + " did not start: " + p.errorString().toLocal8Bit() + "]";
        return r;
    }
    if (input) {
        p.write(*input);
        p.closeWriteChannel();
    }
    // A program still running has no exit code: Qt's 0 would pass for success.
    const bool finished = p.waitForFinished(120000);
    r.exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    if (!finished)
        r.err += "[the test: the program did not finish in 120 s]";
    else if (r.exitCode == -1)
        r.err += "[the test: the program crashed, exit code 0x" +
                 QByteArray::number(static_cast<uint>(p.exitCode()), 16) + "]";
    return r;
}

inline ProcessResult runProgram(const QString& program, const QStringList& args, const QString& workDir = {},
                                const std::function<void()>& inChild = {})
{
    QProcess p;
#ifdef Q_OS_UNIX
    if (inChild)
        p.setChildProcessModifier(inChild);
#else
    Q_ASSERT(!inChild); // only the POSIX tests limit the child
#endif
    p.setProgram(program);
    p.setArguments(args);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    return runProcess(p);
}

} // namespace orvane::test
