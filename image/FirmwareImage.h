#pragma once

#include "base/FileAccess.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The firmware image file: read by offset and size, changed in place by
// patches. Each read or write opens the file anew by its name, but the image
// remembers which file it first opened (its identity and size) and the bytes
// it read or wrote there; a write goes ahead only while the same file still
// holds the same bytes, so a block built from what was read never lands in
// another file or over bytes someone else changed meanwhile.
namespace orvane {

enum class ImageError {
    None,
    OpenFailed,  // cannot be opened (the system's text), or not a regular file
    ReadFailed,  // the read itself failed
    Changed,     // another file by that name, another size, or other bytes than read
    Busy,        // another writer holds the image's lock
    PastEnd,     // a block would reach past the end; nothing written
    Cancelled,   // the step before writing refused; nothing written
    WriteFailed, // a write failed part-way; the old bytes put back as far as the disk allows
};

struct ImageStatus {
    ImageError error = ImageError::None;
    FileError file;             // OpenFailed, ReadFailed, WriteFailed: the system's account
    std::size_t patchIndex = 0; // PastEnd, WriteFailed: the block concerned
    std::int64_t fileSize = 0;  // the image's size when it was looked at
    bool restored = false;      // WriteFailed: the old bytes are on the disk again

    bool ok() const { return error == ImageError::None; }
};

struct ImageBytes {
    ImageStatus status;
    QByteArray bytes;           // always the size asked for; zero where the file has none
    std::int64_t bytesRead = 0; // how many of them came from the file
};

class FirmwareImage {
public:
    FirmwareImage() = default; // names no file: every open fails
    explicit FirmwareImage(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    // Whether a file was opened, and so its identity is known.
    bool isOpen() const { return known_; }
    std::int64_t size() const { return size_; }

    // Opens the file to learn its identity and size (or, when known, to check
    // that the name still leads to that file).
    ImageStatus open();

    // `size` bytes at `offset`, remembered for the check before a write.
    ImageBytes read(std::uint64_t offset, std::uint64_t size);
    // The same bytes for looking only: not remembered, so no write relies on
    // them and a look at a whole image costs no copy of it.
    ImageBytes peek(std::uint64_t offset, std::uint64_t size);

    // Writes the patches into the file, holding an exclusive advisory lock
    // (lockExclusively) for the whole of it. Before anything is written: the file must be
    // the one read, of the same size, with every byte read or last written here
    // unchanged; each patch must lie inside it; then `beforeWriting` runs (when
    // given) and may still refuse. A write that fails part-way puts the replaced
    // bytes back. The file is never created, truncated or grown.
    ImageStatus writePatches(const std::vector<Patch>& patches, const std::function<bool()>& beforeWriting = {});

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
    FileIdentity identity_;
    std::int64_t size_ = 0;
    std::vector<Seen> seen_;
};

} // namespace orvane
