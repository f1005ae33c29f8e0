// What differs on POSIX systems (see Platform.h).
#include "base/Platform.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace orvane {

QString executableSuffix() { return {}; }

void prepareOffscreenFonts() {}

void prepareStandardStreams()
{
    // Ignored signals stay ignored across exec, so a program that runInPlace() starts after this
    // call inherits both settings.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

QStringList commandLineArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

int runInPlace(const QString& program, char** argv)
{
    // Held in a variable so that the bytes outlive the execv call. Reaching the return means that
    // execv failed, and errno is still its own.
    const QByteArray path = QFile::encodeName(program);
    ::execv(path.constData(), argv);
    return -1;
}

std::optional<std::array<char16_t, 256>> eightBitTable(const QByteArray& name)
{
    if (!QStringDecoder(name.constData()).isValid())
        return std::nullopt;
    std::array<char16_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        // A fresh decoder for each byte, so that no state left by one byte, such as an unfinished
        // sequence, changes the next.
        QStringDecoder one(name.constData());
        const QString s = one.decode(QByteArrayView(&byte, 1));
        // An empty result, several characters or the replacement character all count as no
        // mapping.
        table[static_cast<std::size_t>(code)] =
            s.size() == 1 && s.at(0) != QChar(QChar::ReplacementCharacter) ? s.at(0).unicode() : 0;
    }
    return table;
}

} // namespace orvane
