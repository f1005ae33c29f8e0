#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>
#include <optional>

// What differs between the systems outside of files: the console, the command
// line, handing a run over to another program, 8-bit character sets. One file
// per system (Platform_posix.cpp, Platform_win.cpp).
namespace orvane {

// ".exe" where programs carry it, empty elsewhere.
QString executableSuffix();

// Makes the standard streams carry the tool's bytes as they are: on POSIX a
// reader that went away or a file size limit becomes a failed write (EPIPE,
// EFBIG) instead of the end of the process; on Windows no "\n" becomes "\r\n"
// and the console shows UTF-8.
void prepareStandardStreams();

// Gives Qt's offscreen platform the system's fonts before a QGuiApplication
// is made on it. On Windows that platform reads fonts only from a folder
// (QT_QPA_FONTDIR, else one under Qt's own libraries that a Windows Qt does
// not have), and without one it draws every character as a box of one width;
// there it is pointed at the system's Fonts folder unless a folder was given.
// On POSIX fontconfig finds them and nothing is done.
void prepareOffscreenFonts();

// Whether the stream is a terminal (where a progress line may be drawn).
bool isTerminal(std::FILE* stream);

// The program's arguments after its name, as the system gave them (Windows
// keeps them as UTF-16, which an 8-bit argv could not hold).
QStringList commandLineArguments(int argc, char** argv);

// Runs `program` with this process's arguments in its place: on POSIX the
// process becomes it (exec) and this returns only on failure; on Windows it is
// started and waited for, and its exit status returned. -1 with errno set when
// it cannot be started.
int runInPlace(const QString& program, char** argv);

// The Unicode character of every byte of a named 8-bit character set (0 where
// it has none), or nothing when this system cannot convert the set. Qt's own
// converters where they know it; Windows' code pages where Qt was built
// without ICU.
std::optional<std::array<char16_t, 256>> eightBitTable(const QByteArray& name);

} // namespace orvane
