#pragma once

#include "tool/Cli.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Where the tool's words go: results on stdout, refusals, notes and progress
// on stderr, all in UTF-8.
namespace orvane::tool {

void printOut(const QString& text);
void printOutBytes(const QByteArray& bytes);
void printErr(const QString& text);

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

// The --force option of every command that writes an output file.
cli::OptionSpec forceOption();

// The whole of an existing file; throws cli::Refusal when it cannot be read.
QByteArray readWholeFile(const QString& path, const QString& role);

// "0x3CB5AC"
QString hex(std::uint64_t value);

} // namespace orvane::tool
