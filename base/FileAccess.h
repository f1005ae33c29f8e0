#pragma once

#include "base/Message.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// File access as the editors need it: every read or write opens the file anew
// and closes it before returning. Failures carry the system's text for errno
// (strerror, cut to 200 bytes), which the windows show in a caption-less box.
namespace orvane {

QString systemErrorText(int errnum);

// The refusal of an input larger than `limit` bytes, naming the limit.
struct FileError;
FileError tooLargeError(std::int64_t limit);

struct FileError {
    int errnum = 0;
    QString text; // the system's message when errnum is not 0
    // The name is a FIFO, a device, a socket: opening one could block or read
    // something that is not a file's content, so it is refused before any read.
    bool notRegular = false;
    // The name to be replaced is there but is no regular file (a folder, a
    // link, a device): it is left as it is.
    bool notReplaceable = false;
    // The file holds more than the most that is read of such a file (errnum
    // EFBIG): that many bytes.
    std::int64_t limit = 0;

    // The system's text alone (as the windows show it, in a box with no
    // caption), or our own words for a name that is not a regular file.
    Message message(const QString& path) const;
    QString uiMessage(const QString& path) const { return message(path).text(); }
};

// Opens an existing regular file (O_NONBLOCK, so that a FIFO cannot hold up the
// open; then fstat): a folder fails with EISDIR, a FIFO or device with
// `notRegular`. `flags` are O_RDONLY or O_RDWR, never creating or truncating.
// Returns the descriptor, or -1 with `error` filled.
int openRegularFile(const QString& path, int flags, FileError& error);

// Reads until `size` bytes or the end of the file; the count, or -1 (errno set).
std::int64_t preadAll(int fd, char* dst, std::uint64_t size, std::uint64_t offset);
// Writes all of `size` bytes at `offset`; false with errno set when it cannot.
bool pwriteAll(int fd, const char* src, std::uint64_t size, std::uint64_t offset);

// A whole regular file of at most `limit` bytes: a larger one, like one that
// cannot be opened, is refused (errnum EFBIG and `limit` for the size, the
// file not read) unless `cutAtLimit`, which gives its first `limit` bytes.
struct WholeFile {
    QByteArray bytes;
    FileError error;
    bool ok = false;
};
WholeFile readRegularFile(const QString& path, std::int64_t limit, bool cutAtLimit = false);

// One block to be written at a file offset.
struct Patch {
    std::uint64_t offset = 0;
    QByteArray bytes;
};

// Creates a new file exclusively (fails when the name exists) and writes all of
// `content`, flushed to the disk. On any failure after creation the partial file
// is removed, so no half-written file stays behind.
enum class CreateResult { Written, CreateFailed, WriteFailed };
struct CreateOutcome {
    CreateResult result = CreateResult::Written;
    FileError error;
};
CreateOutcome createNewFileWith(const QString& path, const QByteArray& content);

// Writes `content` as `path`, replacing the file there: a new file is written
// beside it (same folder, so on the same file system), flushed to the disk,
// and renamed over the old one, and the folder is flushed. Any failure removes
// the new file and leaves the old one whole. Only a regular file (or no file)
// is replaced; the new file takes the old one's permission bits.
CreateOutcome replaceFileWith(const QString& path, const QByteArray& content);

// The same in two steps, for a writer that has more to do between them: the
// new file is written beside `path` (stage), then renamed over it (commit) or
// removed again (discard), the old file staying whole until the commit.
struct StagedReplacement {
    QByteArray tempPath; // empty when nothing is staged
    QByteArray targetPath;
    QByteArray folder;
};
CreateOutcome stageReplacement(const QString& path, const QByteArray& content, StagedReplacement& staged);
CreateOutcome commitReplacement(StagedReplacement& staged);
void discardReplacement(StagedReplacement& staged);

} // namespace orvane
