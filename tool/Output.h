#pragma once

#include "base/FileAccess.h"
#include "srec/StreamedFile.h"
#include "tool/Cli.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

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

// Throws cli::Refusal, naming both, when an output is one of the inputs (by
// the file each name leads to, through links; "-" is standard output or input,
// when it is a file). Every command calls it, whatever --force says, before
// anything is written.
void refuseOutputsAmongInputs(const QStringList& outputs, const QStringList& inputs);

// Writes a result file that must not exist yet ("-" writes to stdout), or with
// `replace` (--force) replaces an existing one atomically: on any failure the
// old file stays whole. Throws cli::Refusal with the system's text when it
// cannot be created or written, and when it is one of `inputs`.
void writeNewFile(const QString& path, const QByteArray& content, bool replace = false, const QStringList& inputs = {});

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
    // It may be none of `inputs` (cli::Refusal, nothing created).
    explicit NewFile(const QString& path, bool replace = false, const QStringList& inputs = {});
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
    bool replacing_ = false; // an existing file is replaced by commit()
    int errnum_ = 0;         // standard output only
    bool toStdout_ = false;
};

// Throws cli::Refusal when something written to standard output so far did
// not get there (a full disk, a closed pipe).
void checkStdout();

// What an input file or standard input may hold at the most, unless a
// command says otherwise: more than any font, translation or S-record file of
// these phones needs, and a bound on what a hostile input costs.
inline constexpr std::int64_t kInputCap = 64 * 1024 * 1024;

// "64 MiB (67108864 bytes)": a cap as the refusals name it.
QString capText(std::int64_t cap);

// The whole of an existing file of at most `cap` bytes; throws cli::Refusal
// when it cannot be read or is larger.
QByteArray readWholeFile(const QString& path, const QString& role, std::int64_t cap = kInputCap);

// An input file as readWholeFile reads it, or standard input up to its end
// when the path is "-", refused as soon as it holds more than `cap` bytes.
QByteArray readInputFile(const QString& path, const QString& role, std::int64_t cap = kInputCap);

// An input file or standard input ("-") read a piece at a time, for a
// command that keeps none of it; past `cap` bytes it is refused.
class InputStream {
public:
    // cli::Refusal when the file cannot be opened or is no regular file.
    InputStream(const QString& path, const QString& role);
    ~InputStream();
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Up to `size` bytes into `dst`; 0 at the end. cli::Refusal when the
    // read fails or the input holds more than `cap` bytes.
    std::size_t read(char* dst, std::size_t size, std::int64_t cap);
    // The file's size; nothing for standard input.
    std::optional<std::int64_t> size() const { return size_; }
    std::int64_t done() const { return done_; }

private:
    QString path_;
    QString role_;
    int fd_ = -1;
    bool owned_ = false;
    std::optional<std::int64_t> size_;
    std::int64_t done_ = 0;
};

// "0x3CB5AC"
QString hex(std::uint64_t value);
// "0A": one byte as two upper-case hex digits.
QString hexByte(std::uint8_t value);

} // namespace orvane::tool
