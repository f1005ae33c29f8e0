// The file calls on POSIX systems.
#include "base/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

// The folder a rename happened in, flushed so that the rename itself is durable.
void syncFolder(const QByteArray& folder)
{
    if (const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

QByteArray folderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : native.left(slash));
}

} // namespace

int openRegularFile(const QString& path, int flags, FileError& error)
{
    // No O_CREAT and no O_TRUNC whatever the caller passes: this never makes
    // or shortens a file.
    flags &= O_ACCMODE;
    const int fd = ::open(nativePath(path).constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorFromErrno(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errorFromErrno(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        // open() accepts a folder for reading on Linux; say what it is.
        error = S_ISDIR(st.st_mode) ? errorFromErrno(EISDIR) : FileError{0, QString(), true};
        ::close(fd);
        return -1;
    }
    // Reads and writes of the file itself block as usual from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool identifyFile(int fd, FileIdentity& identity)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    identity.index = static_cast<std::uint64_t>(st.st_ino);
    identity.size = st.st_size;
    return true;
}

LockResult lockExclusively(int fd)
{
    // flock, not fcntl's record locks: those are dropped by any close of the
    // file in this process, and would not keep two writers of one image apart.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return LockResult::Locked;
    return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
}

int createNewFile(const QString& path)
{
    return ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

void startWriteBack(int fd, std::uint64_t offset, std::uint64_t length)
{
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)length;
#endif
}

bool syncFile(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

bool closeFile(int fd) { return ::close(fd) == 0; }

void removeFile(const QString& path) { ::unlink(nativePath(path).constData()); }

bool renameOver(const QString& from, const QString& to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::chmod(source.constData(), old.st_mode & 07777);
    if (::rename(source.constData(), target.constData()) != 0)
        return false;
    syncFolder(folderOf(target));
    return true;
}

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
            out.error.notReplaceable = true;
            return out;
        }
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }

    const qsizetype slash = native.lastIndexOf('/');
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
    if (ok && !syncFile(fd)) {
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
    staged = StagedReplacement{temp, native, folderOf(native)};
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
    syncFolder(staged.folder);
    staged = StagedReplacement{};
    return out;
}

void discardReplacement(StagedReplacement& staged)
{
    if (!staged.tempPath.isEmpty())
        ::unlink(staged.tempPath.constData());
    staged = StagedReplacement{};
}

} // namespace orvane
