#pragma once

#include "base/Message.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <fcntl.h> // O_RDONLY and O_RDWR, which the C runtime has on both systems
#include <functional>
#include <memory>
#include <vector>

// File access as the editors need it: every read or write opens the file anew
// and closes it before returning. Failures carry the system's text for errno
// (strerror, cut to 200 bytes), which the windows show in a caption-less box.
//
// Each system has its own file of the calls that touch the disk
// (FileAccess_posix.cpp, FileAccess_win.cpp). A descriptor is the C runtime's
// int on both: on Windows it stands for a handle opened with share modes that
// let other readers in and a file be renamed over it. Failures set errno on
// both (Win32 errors are brought to the nearest errno), so callers read one
// kind of code.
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

// What tells one open file from another: the device and inode on POSIX, the
// volume serial and file index on Windows; its size, its number of names (hard
// links) and its permission bits (on Windows 0666, or 0444 when read-only).
struct DescriptorIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t size = 0;
    std::uint64_t links = 1;
    unsigned mode = 0666;
    bool sameFile(const DescriptorIdentity& other) const { return volume == other.volume && index == other.index; }
};
// False with errno set when the system cannot tell.
bool identifyFile(int fd, DescriptorIdentity& identity);
// The same for the file a name leads to, through every symbolic link.
bool identifyPath(const QString& path, DescriptorIdentity& identity);
// The path with every symbolic link followed, or the path itself when that fails.
QString resolvedFilePath(const QString& path);

// What a name is, following symbolic links or not: nothing (or nothing that
// can be looked at), a regular file (with its permission bits in `mode`), or
// something else.
enum class NameKind { Missing, Regular, Other };
NameKind kindOfName(const QString& path, bool followLinks, unsigned* mode = nullptr);

// Reads what there is, up to `size` bytes, at the descriptor's position (a pipe
// gives what it has): the count, 0 at the end, or -1 with errno set.
std::int64_t readSome(int fd, char* dst, std::uint64_t size);

// Copies the first `size` bytes of one file into another made that size, only
// where the source has data where the system can tell: its holes stay holes.
bool copyFileContent(int from, int to, std::uint64_t size);
// Gives `to` the owner and group of `from` where they differ (nothing to do
// where files have no such owner); false with errno set.
bool giveOwnerOf(int from, int to);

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

// A file's bytes handed over in pieces, for a writer that makes them as it
// goes (S-record text out of an encoder's one buffer) instead of holding the
// whole file: the producer calls `put` with each piece in turn and returns
// false as soon as a `put` did (that write failed, errno set).
using PutPiece = std::function<bool(const char* data, std::size_t size)>;
using ContentPieces = std::function<bool(const PutPiece& put)>;
// `content` as one piece.
ContentPieces wholeContent(const QByteArray& content);
// Writes the pieces `content` gives at the file's position; false with errno
// set by the write that failed (EIO when the producer stopped of itself).
bool writeContent(int fd, const ContentPieces& content);
CreateOutcome stageReplacement(const QString& path, const ContentPieces& content, StagedReplacement& staged);
CreateOutcome commitReplacement(StagedReplacement& staged);
void discardReplacement(StagedReplacement& staged);

// The byte form of a name that the drafts and the interruption cleanup keep
// (the file system's encoding on POSIX, UTF-8 on Windows), and back.
QByteArray nativeName(const QString& path);
QString nameOfNative(const QByteArray& native);

// A file being made: written under a name of its own beside its final one
// (".NAME.XXXXXX" in the same folder, so on the same file system), removed
// again by an interruption, and given its final name only when whole. Every
// writer of a new or replacing file goes through one, so that no file appears
// under its final name half-written.
struct Draft {
    int fd = -1;           // open for writing until finishDraft
    QByteArray tempPath;   // empty when there is no draft
    QByteArray targetPath; // the final name
    QByteArray folder;     // the folder of both
};
// Opens a draft for `path` with the permission bits `mode` (the umask taken
// off when `applyUmask`). Fails with the system's text (the folder missing or
// not writable).
bool openDraft(const QString& path, unsigned mode, bool applyUmask, Draft& draft, FileError& error);
// Flushes the draft to the disk and closes it (a file system that cannot sync
// does not count as a failure); false with `error` filled otherwise.
bool finishDraft(Draft& draft, FileError& error);
// Gives the finished draft its final name: a new name only (EEXIST when it is
// taken meanwhile) or, with `replace`, in place of the file there. Then the
// folder is flushed, so that the name lasts. A new name stays registered for
// removal on an interruption until the program is done, unless
// `keepOnInterruptAfter` (a result that must not lose a part once whole).
bool publishDraft(Draft& draft, bool replace, FileError& error, bool keepOnInterruptAfter = false);
// Removes the draft (closing it first if need be).
void discardDraft(Draft& draft);
// Whether something (a file, a folder, a dangling link) has that name.
bool nameTaken(const QString& path);
// Flushes a folder, so that a rename or a new name in it reaches the disk.
void syncFolder(const QByteArray& nativeFolder);
// Renames `from` to `to` only while `to` names nothing; EEXIST otherwise.
bool renameToNewName(const QByteArray& from, const QByteArray& to);
// Renames a finished draft over its final name in one step, whatever is
// there; false with errno set, the draft then still there.
bool renameDraftOver(const Draft& draft);

// A folder made whole before it has its name: made as ".NAME.XXXXXX" beside
// `path` (registered for removal on an interruption), filled, then renamed to
// `path`, which must be free. `files` are the names made in it.
QByteArray makeDraftFolder(const QString& path, FileError& error); // empty on failure
bool publishDraftFolder(const QByteArray& temp, const QString& path, const QStringList& files, FileError& error);
void discardDraftFolder(const QByteArray& temp, const QStringList& files);

// SIGINT, SIGTERM and SIGHUP may stop a program at any moment; what it was
// making must go with it. A program's main() makes one InterruptCleanup before
// any other thread starts: it blocks the three signals in every thread and
// waits for them on a thread of its own, which removes every name registered
// below, newest first, and then ends the process by the same signal. The
// writers register each name they make while it is a draft, and make and
// rename it inside an InterruptHold, so that a signal finds every name either
// registered or final. With no InterruptCleanup (the windows, the tests, the
// benchmarks) registering does nothing and a signal acts as it always does.
// On Windows the console's events (Ctrl+C, Ctrl+Break, its window closed) take
// the signals' place, caught by a handler that the system runs on a thread of
// its own (FileAccessInterrupt_win.cpp).
class InterruptCleanup {
public:
    InterruptCleanup();
    ~InterruptCleanup(); // forgets every name: what is left by then is the result
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // Undoes the blocking for a program about to replace this one (execv),
    // which makes its own.
    void release();

    struct State;
    State* state() const { return state_.get(); }

private:
    std::unique_ptr<State> state_;
};

#ifndef _WIN32
// A module of the same build that the program loads (the tool's drawing
// commands) carries its own copy of this code; given the program's cleanup, it
// registers its names there, and the one watcher of the process removes them.
// Null makes it forget it again.
void shareInterruptCleanup(InterruptCleanup::State* state);
#endif

// While one lives, an interruption waits for it to end: around the few calls
// that make, rename or register a name.
class InterruptHold {
public:
    InterruptHold();
    ~InterruptHold();
    InterruptHold(const InterruptHold&) = delete;
    InterruptHold& operator=(const InterruptHold&) = delete;

private:
    InterruptCleanup::State* held_ = nullptr;
};

// Registers a name (a file, or an empty-by-then folder) to be removed on an
// interruption, and forgets it again.
void removeOnInterrupt(const QByteArray& nativePath, bool folder = false);
void keepOnInterrupt(const QByteArray& nativePath);

} // namespace orvane
