#include "tool/Output.h"

#include "base/FileAccess.h"
#include "base/Platform.h"
#include "operations/TranslationFiles.h"
#include "tool/Cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace orvane::tool {

void printOutBytes(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void printOut(const QString& text) { printOutBytes(text.toUtf8()); }

void printErr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fflush(stdout);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

void printNote(const QString& text)
{
    printErr(QStringLiteral("orvane-tool: note: ") + escapedText(text) + QLatin1Char('\n'));
}

QString escapedText(const QString& text) { return ops::escapedText(text); }

Progress::Progress(const QString& what) : what_(what), active_(isTerminal(stderr)) {}

Progress::~Progress()
{
    if (shown_)
        std::fputs("\r\033[K", stderr);
}

void Progress::update(double share)
{
    if (!active_)
        return;
    const int percent = static_cast<int>(share * 100.0);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    shown_ = true;
    const QByteArray line = QStringLiteral("\r%1: %2%").arg(what_).arg(percent).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

namespace {

[[noreturn]] void stdoutFailed(int errnum)
{
    throw cli::Refusal(QStringLiteral("cannot write to standard output: %1")
                           .arg(errnum ? systemErrorText(errnum) : QStringLiteral("write error")));
}

} // namespace

void checkStdout()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        stdoutFailed(errno);
}

NewFile::NewFile(const QString& path, bool replace) : path_(path), toStdout_(path == QLatin1String("-"))
{
    if (toStdout_)
        return;
    if (replace && QFileInfo::exists(path)) {
        // Written under a name of its own beside the old file and renamed over
        // it by commit(), so that a failure leaves the old file whole.
        if (!QFileInfo(path).isFile())
            throw cli::Refusal(QStringLiteral("cannot replace %1: not a regular file").arg(path));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString staged =
                QStringLiteral("%1.new-%2-%3").arg(path).arg(QCoreApplication::applicationPid()).arg(attempt);
            if (file_.create(staged)) {
                staged_ = staged;
                return;
            }
            if (file_.errnum() != EEXIST)
                break;
        }
        throw cli::Refusal(
            QStringLiteral("cannot create a new file beside %1: %2").arg(path, systemErrorText(file_.errnum())));
    }
    if (!file_.create(path))
        throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, systemErrorText(file_.errnum())));
}

NewFile::~NewFile() = default;

bool NewFile::write(const char* data, std::size_t size)
{
    if (!toStdout_)
        return file_.write(data, size);
    if (errnum_ != 0)
        return false;
    errno = 0;
    if (std::fwrite(data, 1, size, stdout) != size)
        errnum_ = errno ? errno : EIO;
    return errnum_ == 0;
}

void NewFile::commit()
{
    if (toStdout_) {
        if (errnum_ != 0)
            stdoutFailed(errnum_);
        checkStdout();
        return;
    }
    if (!file_.commit())
        throw cli::Refusal(QStringLiteral("cannot write %1: %2 (%3)")
                               .arg(path_, systemErrorText(file_.errnum()),
                                    staged_.isEmpty() ? QStringLiteral("the file was removed")
                                                      : QStringLiteral("the old file is unchanged")));
    if (staged_.isEmpty())
        return;
    if (!renameOver(staged_, path_)) {
        const int errnum = errno;
        removeFile(staged_);
        throw cli::Refusal(
            QStringLiteral("cannot replace %1: %2 (the old file is unchanged)").arg(path_, systemErrorText(errnum)));
    }
}

cli::OptionSpec forceOption()
{
    return {QStringLiteral("force"),
            {},
            false,
            {},
            QStringLiteral("replace the output file if it exists (atomically: the old file stays whole on failure)")};
}

void writeNewFile(const QString& path, const QByteArray& content, bool replace)
{
    if (path == QLatin1String("-")) {
        NewFile out(path);
        out.write(content.constData(), static_cast<std::size_t>(content.size()));
        out.commit();
        return;
    }
    refuseUnlessCreated(path, replace ? replaceFileWith(path, content) : createNewFileWith(path, content), replace);
}

void refuseUnlessCreated(const QString& path, const CreateOutcome& outcome, bool replace)
{
    if (outcome.result == CreateResult::CreateFailed)
        throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, outcome.error.message(path).text()));
    if (outcome.result == CreateResult::WriteFailed)
        throw cli::Refusal(QStringLiteral("cannot write %1: %2%3")
                               .arg(path, outcome.error.text,
                                    replace ? QStringLiteral(" (the old file is unchanged)")
                                            : QStringLiteral(" (the file was removed)")));
}

QByteArray readWholeFile(const QString& path, const QString& role)
{
    // A FIFO or device is refused before any read: it could block or never end.
    WholeFile read = readRegularFile(path, std::numeric_limits<qsizetype>::max());
    if (!read.ok)
        throw cli::Refusal(read.error.notRegular
                               ? QStringLiteral("cannot open %1 %2").arg(role, read.error.message(path).text())
                               : QStringLiteral("cannot open %1 %2: %3").arg(role, path, read.error.text));
    return std::move(read.bytes);
}

QByteArray readInputFile(const QString& path, const QString& role)
{
    if (path != QLatin1String("-"))
        return readWholeFile(path, role);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw cli::Refusal(QStringLiteral("cannot read %1 from standard input: %2").arg(role, in.errorString()));
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw cli::Refusal(QStringLiteral("cannot read %1 from standard input: %2").arg(role, in.errorString()));
    return bytes;
}

QString hex(std::uint64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

QString hexByte(std::uint8_t value) { return QString::number(value, 16).toUpper().rightJustified(2, QChar('0')); }

} // namespace orvane::tool
