/*
 * Writes a file on a second thread while the caller fills the next buffers. A fixed set of buffers
 * circulates: write() takes one from free_, fills it and queues it, and writerLoop() writes the
 * oldest one out and gives it back. mutex_ guards both lists, closing_ and writerError_, and
 * changed_ wakes either side. create() has to succeed before write(), and commit() joins the
 * thread before it touches the descriptor, so the two threads don't use it at once.
 */
#include "srec/StreamedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// Pieces in flight while the next is filled keep both threads busy.
constexpr int kPieces = 4;
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
// Start writing back to the disk whenever this much more has been written.
constexpr std::uint64_t kWriteBackBytes = std::uint64_t{8} << 20;

} // namespace

StreamedFile::~StreamedFile() { discard(); }

bool StreamedFile::create(const QString& path, bool replace)
{
    replace_ = replace;
    unsigned mode = 0666;
    bool applyUmask = true;
    // A replaced name may be a link to a regular file (which the rename then
    // replaces with the new file); a new name must be free, links included.
    unsigned oldMode = 0;
    if (const NameKind kind = kindOfName(path, replace, &oldMode); kind != NameKind::Missing) {
        if (!replace || kind != NameKind::Regular) {
            errnum_ = EEXIST;
            return false;
        }
        // The new file takes over the old one's permission bits as they are, so the umask must not
        // trim them.
        mode = oldMode;
        applyUmask = false;
    }
    FileError error;
    if (!openDraft(path, mode, applyUmask, draft_, error)) {
        errnum_ = error.errnum;
        return false;
    }
    fd_ = draft_.fd;
    for (int i = 0; i < kPieces; ++i)
        free_.push_back({std::make_unique_for_overwrite<char[]>(kPieceBytes), 0});
    writer_ = std::thread([this] { writerLoop(); });
    return true;
}

bool StreamedFile::write(const char* data, std::size_t size)
{
    while (size > 0) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            // With no free piece the caller blocks here, which caps the buffers at 4 MiB. An error
            // also ends the wait, since the writer quits after a failure and would free no more
            // pieces.
            changed_.wait(lock, [this] { return !free_.empty() || writerError_ != 0; });
            if (writerError_ != 0)
                return false;
            piece = std::move(free_.back());
            free_.pop_back();
        }
        // A call of 2.5 MiB becomes pieces of 1, 1 and 0.5 MiB.
        piece.size = std::min(size, kPieceBytes);
        std::memcpy(piece.bytes.get(), data, piece.size);
        data += piece.size;
        size -= piece.size;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(piece));
        }
        changed_.notify_all();
    }
    return true;
}

void StreamedFile::writerLoop()
{
    std::uint64_t written = 0;
    std::uint64_t started = 0;
    while (true) {
        Piece piece;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty())
                return; // closing, and everything is written
            piece = std::move(queue_.front());
            queue_.erase(queue_.begin());
        }
        int error = 0;
        if (!writeAll(fd_, piece.bytes.get(), piece.size))
            error = errno;
        written += piece.size;
        // With full 1 MiB pieces this is true after every eighth one.
        if (error == 0 && written - started >= kWriteBackBytes) {
            startWriteBack(fd_, started, written - started);
            started = written;
        }
        {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(piece));
            if (error != 0 && writerError_ == 0)
                writerError_ = error;
        }
        changed_.notify_all();
        if (error != 0)
            return;
    }
}

void StreamedFile::stopWriter()
{
    // There is no thread when create() failed or an earlier call joined it, so the destructor may
    // run after commit().
    if (!writer_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    writer_.join();
    if (errnum_ == 0)
        errnum_ = writerError_;
}

bool StreamedFile::commit()
{
    if (fd_ < 0)
        return false;
    stopWriter();
    // The bytes are flushed before the rename, so the name is not given to a file whose data is
    // still on its way to the disk.
    if (errnum_ == 0 && !syncFile(fd_))
        errnum_ = errno;
    if (!closeFile(fd_) && errnum_ == 0)
        errnum_ = errno;
    fd_ = -1;
    draft_.fd = -1;
    FileError error;
    if (errnum_ == 0 && !publishDraft(draft_, replace_, error))
        errnum_ = error.errnum;
    if (errnum_ != 0) {
        discardDraft(draft_);
        return false;
    }
    return true;
}

void StreamedFile::discard()
{
    stopWriter();
    fd_ = -1;
    discardDraft(draft_);
}

} // namespace orvane
