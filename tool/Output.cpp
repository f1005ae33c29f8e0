#include "tool/Output.h"

#include "base/FileAccess.h"
#include "tool/Cli.h"

#include <cstdio>
#include <limits>
#include <unistd.h>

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

Progress::Progress(const QString& what) : what_(what), active_(::isatty(STDERR_FILENO) == 1) {}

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

void writeNewFile(const QString& path, const QByteArray& content)
{
    if (path == QLatin1String("-")) {
        printOutBytes(content);
        std::fflush(stdout);
        return;
    }
    const CreateOutcome outcome = createNewFileWith(path, content);
    if (outcome.result == CreateResult::CreateFailed)
        throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, outcome.error.text));
    if (outcome.result == CreateResult::WriteFailed)
        throw cli::Refusal(QStringLiteral("cannot write %1: %2 (the file was removed)").arg(path, outcome.error.text));
}

QByteArray readWholeFile(const QString& path, const QString& role)
{
    // A FIFO or device is refused before any read: it could block or never end.
    WholeFile read = readRegularFile(path, std::numeric_limits<qsizetype>::max());
    if (!read.ok)
        throw cli::Refusal(read.error.notRegular
                               ? QStringLiteral("cannot open %1 %2").arg(role, read.error.english(path))
                               : QStringLiteral("cannot open %1 %2: %3").arg(role, path, read.error.text));
    return std::move(read.bytes);
}

QString hex(std::uint64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

} // namespace orvane::tool
