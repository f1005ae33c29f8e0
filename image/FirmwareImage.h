#pragma once

#include "base/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The firmware image file: read by offset and size, changed by patches. Each
// read or write opens the file anew by its name, but the image remembers which
// file it first opened (device, inode and size) and the bytes it read or wrote
// there; a write goes ahead only while the same file still holds the same
// bytes, so a block built from what was read never lands in another file or
// over bytes someone else changed meanwhile. A write is whole or not at all:
// the patched image is written as a new file beside the old one and renamed
// over it, so that the name holds the old image or the new one at any moment.
namespace orvane {

enum class ImageError {
    None,
    OpenFailed,  // cannot be opened (the system's text), or not a regular file
    ReadFailed,  // the read itself failed
    Changed,     // another file by that name, another size, or other bytes than read
    Busy,        // another writer holds the image's lock
    PastEnd,     // a block would reach past the end; nothing written
    Cancelled,   // the step before writing refused; nothing written
    WriteFailed, // writing a patch into the new image failed; the image is as it was
    StageFailed, // the new image could not be made beside the old one; the image is as it was
    HasLinks,    // the file has other names (hard links), which a new file would part from it
};

// The steps of a write, in order: where a test stops it or makes it fail.
enum class WriteStep {
    Checked,        // every check passed under the lock; nothing is written yet
    SRecordWritten, // (the delivery) the S-record file is whole under its temporary name
    ImageCopied,    // the new image holds the old one's bytes, beside it
    PatchWritten,   // one more patch is in the new image (its index given)
    ImageFlushed,   // the new image is on the disk, with the old one's mode and owner
    ImageReplaced,  // the new image has the image's name: from here nothing can fail
    SRecordPlaced,  // (the delivery) the S-record file has its name
};
// Returns false to make the step fail as a disk would (EIO); it may also end
// the process there. What it returns at ImageReplaced and after is ignored.
using WriteStepHook = std::function<bool(WriteStep step, std::size_t patch)>;

struct ImageStatus {
    ImageError error = ImageError::None;
    FileError file;             // OpenFailed, ReadFailed, WriteFailed: the system's account
    std::size_t patchIndex = 0; // PastEnd, WriteFailed: the block concerned
    std::int64_t fileSize = 0;  // the image's size when it was looked at
    bool restored = false;      // WriteFailed: the image holds its old bytes
    std::uint64_t links = 0;    // HasLinks: how many names the file has

    bool ok() const { return error == ImageError::None; }
};

struct ImageBytes {
    ImageStatus status;
    QByteArray bytes;           // always the size asked for; zero where the file has none
    std::int64_t bytesRead = 0; // how many of them came from the file
};

// One look at an image in pieces, through one descriptor kept open: each
// piece goes into the caller's buffer, which it reuses from piece to piece, so
// a whole image is read with no memory beyond that buffer. Nothing read is
// remembered (as FirmwareImage::peek). Made by FirmwareImage::stream().
class ImageStream {
public:
    ImageStream() = default;
    ImageStream(ImageStream&& other) noexcept;
    ImageStream& operator=(ImageStream&& other) noexcept;
    ImageStream(const ImageStream&) = delete;
    ImageStream& operator=(const ImageStream&) = delete;
    ~ImageStream();

    bool ok() const { return status_.ok(); }
    // Why the open or the last read failed.
    const ImageStatus& status() const { return status_; }
    // The image's size when the stream was opened; no read reaches past it.
    std::uint64_t size() const { return size_; }

    // Up to `size` bytes at `offset` into `dst`: how many were read, fewer only
    // where the image ends (0 at or past its end), or -1 with status() filled.
    std::int64_t read(std::uint64_t offset, char* dst, std::uint64_t size);

private:
    friend class FirmwareImage;
    void close();

    int fd_ = -1;
    std::uint64_t size_ = 0;
    ImageStatus status_;
};

class FirmwareImage {
public:
    FirmwareImage() = default; // names no file: every open fails
    explicit FirmwareImage(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    // Whether a file was opened, and so its identity is known.
    bool isOpen() const { return known_; }
    std::int64_t size() const { return size_; }
    // Whether `path` names this image: it leads to the file first opened (its
    // device and inode, however the path is spelt), or to the place this
    // image's own path leads to now, where a write then finds out whether the
    // file was replaced. False while no file was opened.
    bool isNamedBy(const QString& path) const;

    // Opens the file to learn its identity and size (or, when known, to check
    // that the name still leads to that file).
    ImageStatus open();

    // `size` bytes at `offset`, remembered for the check before a write.
    ImageBytes read(std::uint64_t offset, std::uint64_t size);
    // The same bytes for looking only: not remembered, so no write relies on
    // them and a look at a whole image costs no copy of it.
    ImageBytes peek(std::uint64_t offset, std::uint64_t size);
    // The image read in pieces into a buffer of the caller's (see ImageStream):
    // opened here, with the same check of the file's identity as a read.
    ImageStream stream();

    // Writes the patches, holding an exclusive advisory lock (flock) on the
    // file for the whole of it. Before anything is written: the file must be
    // the one read, of the same size, with every byte read or last written here
    // unchanged, and have no other name; each patch must lie inside it; then
    // `beforeWriting` runs (when given) and may still refuse. The patched image
    // is written beside the old one (its holes kept), flushed with the old
    // one's mode and owner, and, once the name is checked again to still lead
    // to the file read at the size read, renamed over it and the folder
    // flushed; `whileReplacing` runs right after the rename, before an
    // interruption may end the program. Any failure before the rename removes
    // the new file and leaves the image as it was. The image is never created,
    // truncated or grown. (A symbolic link is followed: its target is replaced.)
    ImageStatus writePatches(const std::vector<Patch>& patches, const std::function<bool()>& beforeWriting = {},
                             const std::function<void()>& whileReplacing = {});

    // A test's hook at each step of a write (WriteStep); none by default.
    void setWriteStepHook(WriteStepHook hook) { stepHook_ = std::move(hook); }
    // Runs the hook at a step of the write; true when there is none.
    bool passStep(WriteStep step, std::size_t patch = 0) const { return !stepHook_ || stepHook_(step, patch); }

private:
    struct Seen {
        std::uint64_t offset = 0;
        QByteArray bytes;
    };

    int openChecked(int flags, ImageStatus& status);
    ImageBytes readBytes(std::uint64_t offset, std::uint64_t size, bool keep);
    void remember(std::uint64_t offset, const QByteArray& bytes);

    QString path_;
    bool known_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::int64_t size_ = 0;
    std::vector<Seen> seen_;
    WriteStepHook stepHook_;
};

} // namespace orvane
