// What differs on Windows (see Platform.h).
#include "base/Platform.h"

#include <QDir>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace orvane {

namespace {

// Windows' number of an 8-bit set Qt may not know without ICU, or 0.
UINT codePageOf(const QByteArray& name)
{
    // Lower case first, so that the prefixes below match a name in any case.
    const QByteArray n = name.toLower();
    // "windows-1251" gives 1251. A tail that is not a number gives 0, which the caller takes as
    // unknown.
    if (n.startsWith("windows-"))
        return static_cast<UINT>(n.mid(8).toUInt());
    if (n.startsWith("cp"))
        return static_cast<UINT>(n.mid(2).toUInt());
    if (n.startsWith("iso-8859-")) {
        const uint part = n.mid(9).toUInt();
        // Windows numbers these sets from 28591, so "iso-8859-5" gives 28595.
        return part >= 1 && part <= 15 ? 28590 + part : 0;
    }
    if (n == "koi8-r")
        return 20866;
    if (n == "koi8-u")
        return 21866;
    return 0;
}

// One argument as the C runtime's parser reads it back: quoted when it holds a
// blank or a quote, its backslashes doubled where a quote follows them.
QString quotedArgument(const QString& arg)
{
    // An empty argument must still be quoted, or it would vanish from the command line and shift
    // those after it.
    if (!arg.isEmpty() && !arg.contains(QLatin1Char(' ')) && !arg.contains(QLatin1Char('\t')) &&
        !arg.contains(QLatin1Char('"')))
        return arg;
    QString out = QStringLiteral("\"");
    // Backslashes are counted, not written, until the next character shows whether they stand
    // before a quote.
    int backslashes = 0;
    for (const QChar c : arg) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: the pairs read back as n, and the odd one
        // escapes the quote. One backslash and a quote thus come out as three backslashes and the
        // quote.
        if (c == QLatin1Char('"'))
            out += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            out += QString(backslashes, QLatin1Char('\\'));
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes meet the closing quote, so they are doubled; otherwise the last would
    // escape it and the argument would run on into the next.
    out += QString(backslashes * 2, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

} // namespace

QString executableSuffix() { return QStringLiteral(".exe"); }

void prepareOffscreenFonts()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        return;
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    // Zero is a failure; a length of MAX_PATH or more is the size needed, with no usable path in
    // the buffer.
    if (n == 0 || n >= MAX_PATH)
        return;
    qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(QString::fromWCharArray(windows, static_cast<qsizetype>(n)) +
                                                       QStringLiteral("/Fonts"))
                                  .toLocal8Bit());
}

void prepareStandardStreams()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

bool isTerminal(std::FILE* stream)
{
    // _isatty is true for the NUL device too; only a console draws a progress line.
    DWORD mode = 0;
    return _isatty(_fileno(stream)) && GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode);
}

QStringList commandLineArguments(int argc, char** argv)
{
    int count = 0;
    // The arguments are parsed from the process's own UTF-16 command line; argc and argv serve
    // only when that parsing fails.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList args;
    if (!wide) {
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        return args;
    }
    for (int i = 1; i < count; ++i)
        args.append(QString::fromWCharArray(wide[i]));
    // The pointer array and its strings are one block, freed once the loop has copied the strings
    // out.
    LocalFree(wide);
    return args;
}

int runInPlace(const QString& program, char** argv)
{
    QStringList args = commandLineArguments(0, argv);
    // The program's name comes first, because the child takes the first item on its line as its
    // own name and the arguments after it.
    QString line = quotedArgument(QDir::toNativeSeparators(program));
    for (const QString& a : args)
        line += QLatin1Char(' ') + quotedArgument(a);
    std::wstring application = QDir::toNativeSeparators(program).toStdWString();
    // CreateProcessW may write into the command line it is given, so it needs a buffer of its own
    // that can be changed.
    std::wstring commandLine = line.toStdWString();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The child can use these streams only if the handles are inheritable and CreateProcessW is
    // told to inherit, hence the TRUE below. A stream that is absent is passed over.
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (h && h != INVALID_HANDLE_VALUE)
            SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        // Callers read errno as on POSIX: a missing file or folder becomes ENOENT, every other
        // failure EACCES.
        errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
        return -1;
    }
    // The thread handle is not needed, but the process handle must stay open until the exit status
    // is read.
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    // Stays 1, a failure, if the exit status cannot be read.
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

std::optional<std::array<char16_t, 256>> eightBitTable(const QByteArray& name)
{
    std::array<char16_t, 256> table{};
    // Qt's converter is preferred; the code page is tried only when Qt does not know the name.
    if (QStringDecoder(name.constData()).isValid()) {
        for (int code = 0; code < 256; ++code) {
            const char byte = static_cast<char>(code);
            QStringDecoder one(name.constData());
            const QString s = one.decode(QByteArrayView(&byte, 1));
            table[static_cast<std::size_t>(code)] =
                s.size() == 1 && s.at(0) != QChar(QChar::ReplacementCharacter) ? s.at(0).unicode() : 0;
        }
        return table;
    }
    const UINT codePage = codePageOf(name);
    CPINFO info{};
    // Zero must be stopped here, because Windows takes code page 0 as the system's default set.
    // MaxCharSize keeps out multi-byte sets, whose characters a table indexed by one byte cannot
    // hold.
    if (codePage == 0 || !GetCPInfo(codePage, &info) || info.MaxCharSize != 1)
        return std::nullopt;
    // Bytes that fail to convert keep the 0 the table was initialised with.
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        wchar_t wide = 0;
        // A byte the set leaves undefined fails with MB_ERR_INVALID_CHARS.
        if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
            table[static_cast<std::size_t>(code)] = static_cast<char16_t>(wide);
    }
    return table;
}

} // namespace orvane
