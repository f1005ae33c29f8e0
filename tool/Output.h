#pragma once

#include "base/FileAccess.h"
#include "srec/StreamedFile.h"
#include "tool/Cli.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Where the tool's words go: results on stdout, refusals, notes and progress
// on stderr, all in UTF-8.
namespace orvane::tool {

void printOut(const QString& text);
void printOutBytes(const QByteArray& bytes);
void printErr(const QString& text);
// "orvane-tool: note: TEXT" and a line end on stderr, TEXT escaped.
void printNote(const QString& text);

// Text from the input as a message shows it: control and format characters
// (line breaks, escape sequences, direction overrides) as \n, \r, \t, \xNN or
// \u{NNNN}, so that a message is one line that a terminal shows as it is.
QString escapedText(const QString& text);

// A progress line on stderr, shown only when stderr is a terminal, redrawn at
// most once per whole percent and wiped when the run is done.
class Progress {
public:
    explicit Progress(const QString& what);
    ~Progress();
    void update(double share); // 0..1
    static void callback(double share, void* self) { static_cast<Progress*>(self)->update(share); }

private:
    QString what_;
    bool shown_ = false;
    bool active_ = false;
    int lastPercent_ = -1;
};

// Writes a result file that must not exist yet ("-" writes to stdout), or with
// `replace` (--force) replaces an existing one atomically: on any failure the
// old file stays whole. Throws cli::Refusal with the system's text when it
// cannot be created or written.
void writeNewFile(const QString& path, const QByteArray& content, bool replace = false);

// Throws cli::Refusal, in writeNewFile's words, unless `outcome` says the file
// was written.
void refuseUnlessCreated(const QString& path, const CreateOutcome& outcome, bool replace);

// The --force option of every command that writes an output file.
cli::OptionSpec forceOption();

// A result file that must not exist yet, created at once and written in pieces
// ("-" is standard output). Until commit() succeeds the file is only a draft:
// a failed write, or leaving without commit(), removes it again.
class NewFile {
public:
    // cli::Refusal when it cannot be created. With `replace` (--force) an
    // existing file is replaced by commit() in one rename, and stays whole
    // until then.
    explicit NewFile(const QString& path, bool replace = false);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // false once a write failed; the error is reported by commit().
    bool write(const char* data, std::size_t size);
    // Flushes the file to the disk and closes it; cli::Refusal (the file
    // removed) when any write or the flush failed.
    void commit();

private:
    QString path_;
    StreamedFile file_;
    QString staged_; // the new file's own name while it replaces path_
    int errnum_ = 0; // standard output only
    bool toStdout_ = false;
};

// Throws cli::Refusal when something written to standard output so far did
// not get there (a full disk, a closed pipe).
void checkStdout();

// The whole of an existing file; throws cli::Refusal when it cannot be read.
QByteArray readWholeFile(const QString& path, const QString& role);

// An input file as readWholeFile reads it, or standard input up to its end
// when the path is "-".
QByteArray readInputFile(const QString& path, const QString& role);

// "0x3CB5AC"
QString hex(std::uint64_t value);
// "0A": one byte as two upper-case hex digits.
QString hexByte(std::uint8_t value);

} // namespace orvane::tool
