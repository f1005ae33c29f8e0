#include "image/FirmwareImage.h"

#include "base/ByteOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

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
    DescriptorIdentity st;
    identifyFile(fd, st);
    status.fileSize = st.size;
    if (!known_) {
        known_ = true;
        device_ = st.volume;
        inode_ = st.index;
        size_ = st.size;
    } else if (device_ != st.volume || inode_ != st.index || (size_ != st.size && !forWriting)) {
        // Replaced (renamed over, a symlink turned elsewhere) or resized since
        // it was first opened: what was read no longer describes this file.
        // (The writer looks at the size itself, under its lock.)
        status.error = ImageError::Changed;
        closeFile(fd);
        return -1;
    }
    return fd;
}

bool FirmwareImage::isNamedBy(const QString& path) const
{
    if (!known_ || path.isEmpty())
        return false;
    DescriptorIdentity st;
    if (identifyPath(path, st) && device_ == st.volume && inode_ == st.index)
        return true;
    // Not that file (or none): the same name all the same when both paths end
    // at the same place, as when the file was renamed over since.
    const auto place = [](const QString& p) {
        const QFileInfo info(p);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return place(path) == place(path_);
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
    // Filled by the read; only what it does not reach is zeroed, so that a
    // buffer of a character table is written once, not twice.
    out.bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int fd = openChecked(O_RDONLY, out.status);
    if (fd < 0) {
        out.bytes.fill('\0');
        return out;
    }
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
    std::fill(out.bytes.begin() + static_cast<qsizetype>(got), out.bytes.end(), '\0');
    if (keep)
        remember(offset, out.bytes.left(static_cast<qsizetype>(got)));
    return out;
}

ImageStream FirmwareImage::stream()
{
    ImageStream out;
    out.fd_ = openChecked(O_RDONLY, out.status_);
    if (out.fd_ >= 0)
        out.size_ = static_cast<std::uint64_t>(std::max<std::int64_t>(size_, 0));
    return out;
}

ImageStream::ImageStream(ImageStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), status_(std::move(other.status_))
{
}

ImageStream& ImageStream::operator=(ImageStream&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        status_ = std::move(other.status_);
    }
    return *this;
}

ImageStream::~ImageStream() { close(); }

void ImageStream::close()
{
    if (fd_ >= 0)
        closeFile(fd_);
    fd_ = -1;
}

std::int64_t ImageStream::read(std::uint64_t offset, char* dst, std::uint64_t size)
{
    if (fd_ < 0) {
        if (status_.ok())
            status_.error = ImageError::OpenFailed;
        return -1;
    }
    const std::uint64_t toRead = offset < size_ ? std::min(size, size_ - offset) : 0;
    const std::int64_t got = toRead ? preadAll(fd_, dst, toRead, offset) : 0;
    if (got < 0) {
        status_.error = ImageError::ReadFailed;
        status_.file = errorFromErrno(errno);
    }
    return got;
}

ImageStatus FirmwareImage::writePatches(const std::vector<Patch>& patches, const std::function<bool()>& beforeWriting,
                                        const std::function<void()>& whileReplacing)
{
    ImageStatus status;
    // Opened for writing although the new image is another file: a file this
    // user may not write (its mode, or immutable) is not replaced either, and
    // the lock is taken on what is opened.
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
    DescriptorIdentity st;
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

    // A new file in its place would leave the other names on the old bytes.
    if (st.links > 1) {
        status.error = ImageError::HasLinks;
        status.links = st.links;
        return status;
    }
    // The file the name leads to, through any symbolic link: the one replaced.
    const QString realPath = resolvedFilePath(path_);
    if (!passStep(WriteStep::Checked)) {
        status.error = ImageError::StageFailed;
        status.file = errorFromErrno(EIO);
        return status;
    }

    if (beforeWriting && !beforeWriting()) {
        status.error = ImageError::Cancelled;
        return status;
    }

    // The new image, beside the old one under a name of its own, and its
    // parts in order; the old file is not touched.
    Draft draft;
    const auto stageFailed = [&](ImageError error, int errnum) {
        status.error = error;
        status.file = errorFromErrno(errnum);
        status.restored = true;
        discardDraft(draft);
        return status;
    };
    if (!openDraft(realPath, st.mode & 07777, false, draft, status.file)) {
        status.error = ImageError::StageFailed;
        return status;
    }
    if (!copyFileContent(fd, draft.fd, static_cast<std::uint64_t>(st.size))) {
        const int copyError = errno;
        // Cut short by another program since the checks (Windows then fails
        // the copy where POSIX copies what is left): not the file read.
        DescriptorIdentity now;
        if (identifyFile(fd, now) && now.size != st.size)
            return stageFailed(ImageError::Changed, copyError);
        return stageFailed(ImageError::StageFailed, copyError);
    }
    if (!passStep(WriteStep::ImageCopied))
        return stageFailed(ImageError::StageFailed, EIO);
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const Patch& p = patches[i];
        status.patchIndex = i;
        if (!pwriteAll(draft.fd, p.bytes.constData(), static_cast<std::uint64_t>(p.bytes.size()), p.offset))
            return stageFailed(ImageError::WriteFailed, errno);
        if (!passStep(WriteStep::PatchWritten, i))
            return stageFailed(ImageError::WriteFailed, EIO);
    }
    status.patchIndex = 0;
    // The owner too, where it is not this program's: a group or another user
    // this process may not give a file fails here, before anything changed.
    DescriptorIdentity made;
    identifyFile(draft.fd, made);
    if (!giveOwnerOf(fd, draft.fd))
        return stageFailed(ImageError::StageFailed, errno);
    FileError flushError;
    if (!finishDraft(draft, flushError))
        return stageFailed(ImageError::StageFailed, flushError.errnum);
    if (!passStep(WriteStep::ImageFlushed))
        return stageFailed(ImageError::StageFailed, EIO);

    // The last look before the rename, still under the lock: the name leads
    // to the file read, which has the size read and no other name. (A file
    // renamed over it, or cut short, while the S-record file was made.)
    {
        InterruptHold hold;
        DescriptorIdentity named;
        DescriptorIdentity now;
        const bool same = identifyPath(realPath, named) && identifyFile(fd, now) && named.sameFile(st) &&
                          now.size == size_ && now.links == 1;
        if (!same) {
            status.fileSize = now.size;
            discardDraft(draft);
            status.error = ImageError::Changed;
            return status;
        }
        if (!renameDraftOver(draft)) {
            const int e = errno;
            return stageFailed(ImageError::StageFailed, e);
        }
        keepOnInterrupt(draft.tempPath);
        syncFolder(draft.folder);
        passStep(WriteStep::ImageReplaced);
        if (whileReplacing)
            whileReplacing();
    }
    // From here on the new file is the one read, and the written bytes are
    // what this program last saw there.
    inode_ = made.index;
    device_ = made.volume;
    for (const Patch& p : patches)
        remember(p.offset, p.bytes);
    return status;
}

} // namespace orvane
