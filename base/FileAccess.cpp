#include "base/FileAccess.h"

#include "base/ByteOrder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr int kMaxErrorBytes = 200;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

void setError(FileError* out, const FileError& e)
{
    if (out)
        *out = e;
}

// Reads until `size` bytes or end of file; returns the count or -1.
std::int64_t preadAll(int fd, char* dst, std::uint64_t size, std::uint64_t offset)
{
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, dst + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

bool pwriteAll(int fd, const char* src, std::uint64_t size, std::uint64_t offset)
{
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, src + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char* src, std::uint64_t size)
{
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, src + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Opens for reading and refuses folders, which open() accepts on Linux.
int openForReading(const QString& path, FileError* error)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errorFromErrno(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        setError(error, errorFromErrno(e));
        return -1;
    }
    return fd;
}

} // namespace

QString systemErrorText(int errnum)
{
    QByteArray text(std::strerror(errnum));
    if (text.size() > kMaxErrorBytes) {
        text.truncate(kMaxErrorBytes);
        // Do not leave half of a UTF-8 sequence at the cut.
        while (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.chop(1);
        if (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0x80))
            text.chop(1);
    }
    return QString::fromLocal8Bit(text);
}

std::optional<RangeRead> readFileRange(const QString& path, std::uint64_t offset, std::uint64_t size, FileError* error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    ::fstat(fd, &st);
    RangeRead r;
    r.fileSize = st.st_size;
    // Only what the file holds is read; the rest of the buffer stays zero.
    const std::uint64_t available =
        offset < static_cast<std::uint64_t>(st.st_size) ? static_cast<std::uint64_t>(st.st_size) - offset : 0;
    const std::uint64_t toRead = std::min(size, available);
    r.bytes = QByteArray(static_cast<qsizetype>(size), '\0');
    const std::int64_t got = toRead ? preadAll(fd, r.bytes.data(), toRead, offset) : 0;
    r.bytesRead = got < 0 ? 0 : got;
    ::close(fd);
    return r;
}

std::optional<std::int64_t> fileSize(const QString& path, FileError* error)
{
    const int fd = openForReading(path, error);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    return static_cast<std::int64_t>(st.st_size);
}

PatchOutcome writePatchesToExistingFile(const QString& path, const std::vector<Patch>& patches)
{
    PatchOutcome out;
    // No O_CREAT and no O_TRUNC: an image is only ever changed in place.
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        out.result = PatchResult::OpenFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.result = PatchResult::OpenFailed;
        out.error = errorFromErrno(errno);
        ::close(fd);
        return out;
    }
    out.fileSize = st.st_size;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        if (!rangeInside(patches[i].offset, static_cast<std::uint64_t>(patches[i].bytes.size()),
                         static_cast<std::uint64_t>(st.st_size))) {
            out.result = PatchResult::PastEnd;
            out.failedPatch = i;
            ::close(fd);
            return out;
        }
    }

    // Keep the bytes about to be replaced, so that a failure part-way can undo.
    // Without them (an image that opens for writing but not for reading) nothing
    // is ever written back over it.
    std::vector<QByteArray> previous;
    bool havePrevious = true;
    {
        FileError readError;
        const int rfd = openForReading(path, &readError);
        havePrevious = rfd >= 0;
        for (const Patch& p : patches) {
            QByteArray old(p.bytes.size(), '\0');
            if (rfd >= 0 && preadAll(rfd, old.data(), static_cast<std::uint64_t>(old.size()), p.offset) !=
                                static_cast<std::int64_t>(old.size()))
                havePrevious = false;
            previous.push_back(old);
        }
        if (rfd >= 0)
            ::close(rfd);
    }

    // Writes back the first `count` patches' old bytes, then reads the file to
    // tell whether it holds them again (a write that failed before changing
    // anything leaves nothing to restore, even when the restore's own write fails).
    const auto restore = [&](std::size_t count) {
        if (!havePrevious)
            return false;
        for (std::size_t j = 0; j < count; ++j)
            pwriteAll(fd, previous[j].constData(), static_cast<std::uint64_t>(previous[j].size()), patches[j].offset);
        ::fsync(fd);
        FileError ignored;
        const int rfd = openForReading(path, &ignored);
        if (rfd < 0)
            return false;
        bool same = true;
        for (std::size_t j = 0; j < count && same; ++j) {
            QByteArray now(previous[j].size(), '\0');
            same = preadAll(rfd, now.data(), static_cast<std::uint64_t>(now.size()), patches[j].offset) ==
                       static_cast<std::int64_t>(now.size()) &&
                   now == previous[j];
        }
        ::close(rfd);
        return same;
    };

    for (std::size_t i = 0; i < patches.size(); ++i) {
        const Patch& p = patches[i];
        if (!pwriteAll(fd, p.bytes.constData(), static_cast<std::uint64_t>(p.bytes.size()), p.offset)) {
            out.result = PatchResult::WriteFailed;
            out.error = errorFromErrno(errno);
            out.failedPatch = i;
            out.restored = restore(i + 1);
            ::close(fd);
            return out;
        }
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        // The new bytes may not have reached the disk: put the old ones back.
        out.result = PatchResult::WriteFailed;
        out.error = errorFromErrno(errno);
        out.restored = restore(patches.size());
        ::close(fd);
        return out;
    }
    if (::close(fd) != 0) {
        out.result = PatchResult::WriteFailed;
        out.error = errorFromErrno(errno);
    }
    return out;
}

CreateOutcome createNewFileWith(const QString& path, const QByteArray& content)
{
    CreateOutcome out;
    const QByteArray native = nativePath(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    bool ok = writeAll(fd, content.constData(), static_cast<std::uint64_t>(content.size()));
    int e = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(native.constData());
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
    }
    return out;
}

CreateOutcome stageReplacement(const QString& path, const QByteArray& content, StagedReplacement& staged)
{
    staged = StagedReplacement{};
    CreateOutcome out;
    const QByteArray native = nativePath(path);
    mode_t mode = 0666;
    struct stat old {};
    const bool existed = ::lstat(native.constData(), &old) == 0;
    if (existed) {
        if (!S_ISREG(old.st_mode)) {
            out.result = CreateResult::CreateFailed;
            out.error = FileError{0, QStringLiteral("%1 is not a regular file").arg(path)};
            return out;
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }

    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : native.left(slash));
    QByteArray temp = (slash < 0 ? QByteArray() : native.left(slash + 1)) + '.' + native.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    // mkostemp makes the file 0600; the old file's bits (or the umask's) are kept.
    if (!existed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && writeAll(fd, content.constData(), static_cast<std::uint64_t>(content.size()));
    int e = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
        return out;
    }
    staged = StagedReplacement{temp, native, folder};
    return out;
}

CreateOutcome commitReplacement(StagedReplacement& staged)
{
    CreateOutcome out;
    if (staged.tempPath.isEmpty())
        return out;
    if (::rename(staged.tempPath.constData(), staged.targetPath.constData()) != 0) {
        const int e = errno;
        ::unlink(staged.tempPath.constData());
        staged = StagedReplacement{};
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
        return out;
    }
    // The rename itself is made durable by flushing the folder.
    if (const int dirFd = ::open(staged.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    staged = StagedReplacement{};
    return out;
}

void discardReplacement(StagedReplacement& staged)
{
    if (!staged.tempPath.isEmpty())
        ::unlink(staged.tempPath.constData());
    staged = StagedReplacement{};
}

CreateOutcome replaceFileWith(const QString& path, const QByteArray& content)
{
    StagedReplacement staged;
    const CreateOutcome out = stageReplacement(path, content, staged);
    return out.result == CreateResult::Written ? commitReplacement(staged) : out;
}

} // namespace orvane
