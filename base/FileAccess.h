#pragma once

#include "base/Message.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <fcntl.h> // O_RDONLY and O_RDWR, which the C runtime has on both systems
#include <vector>

// File access as the editors need it: every read or write opens the file anew
// and closes it before returning. Failures carry the system's text for errno
// (strerror, cut to 200 bytes), which the windows show in a caption-less box.
//
// Each system has its own file of the calls that touch the disk
// (FileAccess_posix.cpp, FileAccess_win.cpp); nothing else in the program calls
// the system for a file. A descriptor is the C runtime's int on both: on
// Windows it stands for a handle opened with share modes that let other readers
// in and a file be renamed over it. Failures set errno on both (Win32 errors
// are brought to the nearest errno), so callers read one kind of code.
namespace orvane {

QString systemErrorText(int errnum);

struct FileError {
    int errnum = 0;
    QString text; // the system's message when errnum is not 0
    // The name is a FIFO, a device, a socket: opening one could block or read
    // something that is not a file's content, so it is refused before any read.
    bool notRegular = false;
    // The name to be replaced is there but is no regular file (a folder, a
    // link, a device): it is left as it is.
    bool notReplaceable = false;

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

// What tells one file from another wherever its name leads: the device and
// inode on POSIX, the volume serial and file index on Windows; and its size.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t size = 0;
    bool sameFile(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
};
// False with errno set when the system cannot tell.
bool identifyFile(int fd, FileIdentity& identity);

// An exclusive lock on the whole file for as long as the descriptor stays open,
// taken without waiting: Busy when another descriptor holds it. Readers that
// take no lock are not held up by it on either system.
enum class LockResult { Locked, Busy, Failed };
LockResult lockExclusively(int fd); // errno set unless Locked

// Creates a new file for writing, failing (EEXIST) when the name exists;
// -1 with errno set.
int createNewFile(const QString& path);
// Writes all of `size` bytes at the file's position; false with errno set.
bool writeAll(int fd, const char* src, std::uint64_t size);
// Asks the system to start writing this range back to the disk now, without
// waiting for it (a hint: nothing where the system has no such call).
void startWriteBack(int fd, std::uint64_t offset, std::uint64_t length);
// Brings the file's bytes to the disk; false with errno set. A file system that
// cannot sync does not count as a failure.
bool syncFile(int fd);
// Closes the descriptor; false with errno set when the close reports an error.
bool closeFile(int fd);
// Removes a file by name (what is left of a failed write); quiet on failure.
void removeFile(const QString& path);
// Renames `from` over `to` in one step (the same folder), `to` keeping its
// permissions, and makes the rename durable; false with errno set, `from` then
// still there.
bool renameOver(const QString& from, const QString& to);

// Reads until `size` bytes or the end of the file; the count, or -1 (errno set).
std::int64_t preadAll(int fd, char* dst, std::uint64_t size, std::uint64_t offset);
// Writes all of `size` bytes at `offset`; false with errno set when it cannot.
bool pwriteAll(int fd, const char* src, std::uint64_t size, std::uint64_t offset);

// A whole regular file of at most `limit` bytes: a larger one, like one that
// cannot be opened, is refused (errnum EFBIG for the size) unless `cutAtLimit`,
// which gives its first `limit` bytes.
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
