#include "image/FirmwareImage.h"

#include "base/ByteOrder.h"

#include <algorithm>
#include <cerrno>

namespace orvane {

namespace {

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

// Closes the descriptor (and so drops its lock) when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            closeFile(fd_);
    }
    int get() const { return fd_; }
    // Closes now; false (errno set) when the close reports an error.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return closeFile(fd);
    }

private:
    int fd_;
};

// Copies into `into` (holding the file's bytes from `intoOffset`) the part of
// `bytes` (from `offset`) that overlaps it.
void overlay(QByteArray& into, std::uint64_t intoOffset, const QByteArray& bytes, std::uint64_t offset)
{
    const std::uint64_t begin = std::max(intoOffset, offset);
    const std::uint64_t end = std::min(intoOffset + static_cast<std::uint64_t>(into.size()),
                                       offset + static_cast<std::uint64_t>(bytes.size()));
    if (begin >= end)
        return;
    std::copy_n(bytes.constData() + (begin - offset), end - begin, into.data() + (begin - intoOffset));
}

} // namespace

int FirmwareImage::openChecked(int flags, ImageStatus& status)
{
    const bool forWriting = (flags & O_ACCMODE) != O_RDONLY;
    FileError error;
    const int fd = openRegularFile(path_, flags, error);
    if (fd < 0) {
        status.error = ImageError::OpenFailed;
        status.file = error;
        return -1;
    }
    FileIdentity id;
    identifyFile(fd, id);
    status.fileSize = id.size;
    if (!known_) {
        known_ = true;
        identity_ = id;
        size_ = id.size;
    } else if (!identity_.sameFile(id) || (size_ != id.size && !forWriting)) {
        // Replaced (renamed over, a symlink turned elsewhere) or resized since
        // it was first opened: what was read no longer describes this file.
        // (The writer looks at the size itself, under its lock.)
        status.error = ImageError::Changed;
        closeFile(fd);
        return -1;
    }
    return fd;
}

ImageStatus FirmwareImage::open()
{
    ImageStatus status;
    const int fd = openChecked(O_RDONLY, status);
    if (fd >= 0)
        closeFile(fd);
    return status;
}

void FirmwareImage::remember(std::uint64_t offset, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const std::uint64_t end = offset + static_cast<std::uint64_t>(bytes.size());
    bool covered = false;
    for (Seen& s : seen_) {
        overlay(s.bytes, s.offset, bytes, offset);
        covered = covered || (s.offset <= offset && end <= s.offset + static_cast<std::uint64_t>(s.bytes.size()));
    }
    if (!covered)
        seen_.push_back(Seen{offset, bytes});
}

ImageBytes FirmwareImage::read(std::uint64_t offset, std::uint64_t size) { return readBytes(offset, size, true); }

ImageBytes FirmwareImage::peek(std::uint64_t offset, std::uint64_t size) { return readBytes(offset, size, false); }

ImageBytes FirmwareImage::readBytes(std::uint64_t offset, std::uint64_t size, bool keep)
{
    ImageBytes out;
    out.bytes = QByteArray(static_cast<qsizetype>(size), '\0');
    const int fd = openChecked(O_RDONLY, out.status);
    if (fd < 0)
        return out;
    Descriptor file(fd);
    // Only what the file holds is read; the rest of the buffer stays zero.
    const auto fileSize = static_cast<std::uint64_t>(size_);
    const std::uint64_t available = offset < fileSize ? fileSize - offset : 0;
    const std::uint64_t toRead = std::min(size, available);
    const std::int64_t got = toRead ? preadAll(fd, out.bytes.data(), toRead, offset) : 0;
    if (got < 0) {
        out.status.error = ImageError::ReadFailed;
        out.status.file = errorFromErrno(errno);
        out.bytes.fill('\0');
        return out;
    }
    out.bytesRead = got;
    if (keep)
        remember(offset, out.bytes.left(static_cast<qsizetype>(got)));
    return out;
}

ImageStatus FirmwareImage::writePatches(const std::vector<Patch>& patches, const std::function<bool()>& beforeWriting)
{
    ImageStatus status;
    // Read and write: the bytes to be replaced are read through the same
    // descriptor that writes them, under the same lock.
    const bool wasKnown = known_;
    const int fd = openChecked(O_RDWR, status);
    if (fd < 0)
        return status;
    Descriptor file(fd);
    if (!wasKnown) {
        // Nothing was read from this name: whatever was built was not built
        // from this file.
        known_ = false;
        status.error = ImageError::Changed;
        return status;
    }
    if (const LockResult lock = lockExclusively(fd); lock != LockResult::Locked) {
        status.error = lock == LockResult::Busy ? ImageError::Busy : ImageError::OpenFailed;
        status.file = errorFromErrno(errno);
        return status;
    }
    // The size now that the lock is held. A block past the end is named as
    // such (the file may have been cut short since it was read); any other
    // change of size means other contents.
    FileIdentity st;
    identifyFile(fd, st);
    status.fileSize = st.size;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        if (!rangeInside(patches[i].offset, static_cast<std::uint64_t>(patches[i].bytes.size()),
                         static_cast<std::uint64_t>(st.size))) {
            status.error = ImageError::PastEnd;
            status.patchIndex = i;
            return status;
        }
    }
    if (st.size != size_) {
        status.error = ImageError::Changed;
        return status;
    }
    for (const Seen& s : seen_) {
        QByteArray now(s.bytes.size(), '\0');
        const std::int64_t got = preadAll(fd, now.data(), static_cast<std::uint64_t>(now.size()), s.offset);
        if (got != static_cast<std::int64_t>(now.size()) || now != s.bytes) {
            status.error = ImageError::Changed;
            return status;
        }
    }

    // Keep the bytes about to be replaced, so that a failure part-way can undo.
    std::vector<QByteArray> previous;
    previous.reserve(patches.size());
    for (const Patch& p : patches) {
        QByteArray old(p.bytes.size(), '\0');
        if (preadAll(fd, old.data(), static_cast<std::uint64_t>(old.size()), p.offset) !=
            static_cast<std::int64_t>(old.size())) {
            status.error = ImageError::ReadFailed;
            status.file = errorFromErrno(errno != 0 ? errno : EIO);
            return status;
        }
        previous.push_back(std::move(old));
    }

    if (beforeWriting && !beforeWriting()) {
        status.error = ImageError::Cancelled;
        return status;
    }

    // Writes back the first `count` patches' old bytes, then reads them to tell
    // whether the file holds them again.
    const auto restore = [&](std::size_t count) {
        for (std::size_t j = 0; j < count; ++j)
            pwriteAll(fd, previous[j].constData(), static_cast<std::uint64_t>(previous[j].size()), patches[j].offset);
        syncFile(fd);
        for (std::size_t j = 0; j < count; ++j) {
            QByteArray now(previous[j].size(), '\0');
            if (preadAll(fd, now.data(), static_cast<std::uint64_t>(now.size()), patches[j].offset) !=
                    static_cast<std::int64_t>(now.size()) ||
                now != previous[j])
                return false;
        }
        return true;
    };

    for (std::size_t i = 0; i < patches.size(); ++i) {
        const Patch& p = patches[i];
        if (!pwriteAll(fd, p.bytes.constData(), static_cast<std::uint64_t>(p.bytes.size()), p.offset)) {
            status.error = ImageError::WriteFailed;
            status.file = errorFromErrno(errno);
            status.patchIndex = i;
            status.restored = restore(i + 1);
            return status;
        }
    }
    if (!syncFile(fd)) {
        // The new bytes may not have reached the disk: put the old ones back.
        status.error = ImageError::WriteFailed;
        status.file = errorFromErrno(errno);
        status.restored = restore(patches.size());
        return status;
    }
    // From here on the written bytes are what this program last saw there.
    for (const Patch& p : patches)
        remember(p.offset, p.bytes);
    if (!file.close()) {
        status.error = ImageError::WriteFailed;
        status.file = errorFromErrno(errno);
    }
    return status;
}

} // namespace orvane
