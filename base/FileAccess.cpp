#include "base/FileAccess.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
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

// Brings a freshly written file to disk and closes it. The first failure wins: `e`
// keeps the errno of a failed write, else takes the one of fsync or close. A file
// system that cannot sync (EINVAL, EROFS) does not count as a failure.
bool flushAndClose(int fd, bool ok, int& e)
{
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    return ok;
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

FileError tooLargeError(std::int64_t limit)
{
    FileError error{EFBIG, systemErrorText(EFBIG)};
    error.limit = limit;
    return error;
}

Message FileError::message(const QString& path) const
{
    if (limit > 0 && limit % (1 << 20) == 0)
        return Message("orvane::FileError",
                       QT_TRANSLATE_NOOP("orvane::FileError", "файл больше %1 МиБ (%2 байт), предела для таких файлов"))
            .arg(limit >> 20)
            .arg(limit);
    if (limit > 0)
        return Message("orvane::FileError",
                       QT_TRANSLATE_NOOP("orvane::FileError", "файл больше %1 байт, предела для таких файлов"))
            .arg(limit);
    if (notRegular)
        return Message("orvane::FileError",
                       QT_TRANSLATE_NOOP("orvane::FileError",
                                         "«%1» не обычный файл (канал, устройство или сокет): открыть его нельзя."))
            .arg(path);
    if (notReplaceable)
        return Message("orvane::FileError",
                       QT_TRANSLATE_NOOP("orvane::FileError", "«%1» не обычный файл: заменить его нельзя."))
            .arg(path);
    return Message::plain(text);
}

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

WholeFile readRegularFile(const QString& path, std::int64_t limit, bool cutAtLimit)
{
    WholeFile out;
    const int fd = openRegularFile(path, O_RDONLY, out.error);
    if (fd < 0)
        return out;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = errorFromErrno(errno);
    } else if (st.st_size > limit && !cutAtLimit) {
        out.error = tooLargeError(limit);
    } else {
        const std::int64_t size = std::min<std::int64_t>(st.st_size, limit);
        out.bytes = QByteArray(static_cast<qsizetype>(size), '\0');
        const std::int64_t got = preadAll(fd, out.bytes.data(), static_cast<std::uint64_t>(size), 0);
        if (got < 0) {
            out.error = errorFromErrno(errno);
            out.bytes.clear();
        } else {
            // A file that shrank meanwhile gives what it still holds.
            out.bytes.truncate(static_cast<qsizetype>(got));
            out.ok = true;
        }
    }
    ::close(fd);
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
    ok = flushAndClose(fd, ok, e);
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
    ok = flushAndClose(fd, ok, e);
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
