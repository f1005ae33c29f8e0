#include "tool/Output.h"

#include "base/FileAccess.h"
#include "tool/Cli.h"

#include <cstdio>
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
        printOutBytes(content);
        std::fflush(stdout);
        return;
    }
    const CreateOutcome outcome = replace ? replaceFileWith(path, content) : createNewFileWith(path, content);
    if (outcome.result == CreateResult::CreateFailed)
        throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, outcome.error.text));
    if (outcome.result == CreateResult::WriteFailed)
        throw cli::Refusal(QStringLiteral("cannot write %1: %2%3")
                               .arg(path, outcome.error.text,
                                    replace ? QStringLiteral(" (the old file is unchanged)")
                                            : QStringLiteral(" (the file was removed)")));
}

QByteArray readWholeFile(const QString& path, const QString& role)
{
    FileError error;
    const auto size = fileSize(path, &error);
    if (!size)
        throw cli::Refusal(QStringLiteral("cannot open %1 %2: %3").arg(role, path, error.text));
    const auto read = readFileRange(path, 0, static_cast<std::uint64_t>(*size), &error);
    if (!read)
        throw cli::Refusal(QStringLiteral("cannot read %1 %2: %3").arg(role, path, error.text));
    QByteArray bytes = read->bytes;
    bytes.truncate(static_cast<qsizetype>(read->bytesRead));
    return bytes;
}

QString hex(std::uint64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

} // namespace orvane::tool
