// The file calls on POSIX systems.
#include "base/FileAccess.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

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
        // Filled by the read alone: what a short read leaves is cut off below.
        out.bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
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

namespace {

QByteArray folderOf(const QByteArray& native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : native.left(slash));
}

mode_t withoutUmask(mode_t mode)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// Writes `content` into a new draft for `path` and flushes it.
CreateOutcome writeDraft(const QString& path, mode_t mode, bool applyUmask, const ContentPieces& content, Draft& draft)
{
    CreateOutcome out;
    if (!openDraft(path, mode, applyUmask, draft, out.error)) {
        out.result = CreateResult::CreateFailed;
        return out;
    }
    if (!writeContent(draft.fd, content)) {
        out.error = errorFromErrno(errno);
        discardDraft(draft);
        out.result = CreateResult::WriteFailed;
        return out;
    }
    if (!finishDraft(draft, out.error)) {
        discardDraft(draft);
        out.result = CreateResult::WriteFailed;
    }
    return out;
}

} // namespace

QByteArray nativeName(const QString& path) { return nativePath(path); }
QString nameOfNative(const QByteArray& native) { return QFile::decodeName(native); }

bool nameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

void syncFolder(const QByteArray& nativeFolder)
{
    if (const int dirFd = ::open(nativeFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool renameToNewName(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#endif
    // A file system that cannot rename without replacing: a second name, then
    // the first one dropped, which fails just as well when the name is taken.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Nor hard links (a FAT stick): a look, then the rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool openDraft(const QString& path, unsigned mode, bool applyUmask, Draft& draft, FileError& error)
{
    draft = Draft{};
    const QByteArray native = nativePath(path);
    const qsizetype slash = native.lastIndexOf('/');
    QByteArray temp = (slash < 0 ? QByteArray() : native.left(slash + 1)) + '.' + native.mid(slash + 1) + ".XXXXXX";
    int fd = -1;
    {
        // Made and registered at once: an interruption finds it registered.
        InterruptHold hold;
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd >= 0)
            removeOnInterrupt(temp);
    }
    if (fd < 0) {
        error = errorFromErrno(errno);
        return false;
    }
    // mkostemp makes the file 0600.
    const mode_t bits = static_cast<mode_t>(mode) & 07777;
    if (::fchmod(fd, applyUmask ? withoutUmask(bits) : bits) != 0) {
        error = errorFromErrno(errno);
        ::close(fd);
        InterruptHold hold;
        ::unlink(temp.constData());
        keepOnInterrupt(temp);
        return false;
    }
    draft = Draft{fd, temp, native, folderOf(native)};
    return true;
}

bool finishDraft(Draft& draft, FileError& error)
{
    if (draft.fd < 0)
        return true;
    int e = 0;
    const bool ok = flushAndClose(draft.fd, true, e);
    draft.fd = -1;
    if (!ok)
        error = errorFromErrno(e);
    return ok;
}

bool publishDraft(Draft& draft, bool replace, FileError& error, bool keepOnInterruptAfter)
{
    if (draft.tempPath.isEmpty())
        return true;
    if (!finishDraft(draft, error)) {
        discardDraft(draft);
        return false;
    }
    bool ok = false;
    int e = 0;
    {
        InterruptHold hold;
        ok = replace ? ::rename(draft.tempPath.constData(), draft.targetPath.constData()) == 0
                     : renameToNewName(draft.tempPath, draft.targetPath);
        e = errno;
        if (ok) {
            keepOnInterrupt(draft.tempPath);
            if (!replace && !keepOnInterruptAfter)
                removeOnInterrupt(draft.targetPath);
        }
    }
    if (!ok) {
        error = errorFromErrno(e);
        discardDraft(draft);
        return false;
    }
    syncFolder(draft.folder);
    draft = Draft{};
    return true;
}

void discardDraft(Draft& draft)
{
    if (draft.fd >= 0)
        ::close(draft.fd);
    if (!draft.tempPath.isEmpty()) {
        InterruptHold hold;
        ::unlink(draft.tempPath.constData());
        keepOnInterrupt(draft.tempPath);
    }
    draft = Draft{};
}

QByteArray makeDraftFolder(const QString& path, FileError& error)
{
    const QByteArray native = nativePath(path);
    const qsizetype slash = native.lastIndexOf('/');
    QByteArray temp = (slash < 0 ? QByteArray() : native.left(slash + 1)) + '.' + native.mid(slash + 1) + ".XXXXXX";
    InterruptHold hold;
    if (!::mkdtemp(temp.data())) {
        error = errorFromErrno(errno);
        return QByteArray();
    }
    // mkdtemp makes it 0700; a folder made the usual way has the umask's bits.
    ::chmod(temp.constData(), withoutUmask(0777));
    removeOnInterrupt(temp, true);
    return temp;
}

bool publishDraftFolder(const QByteArray& temp, const QString& path, const QStringList& files, FileError& error)
{
    const QByteArray native = nativePath(path);
    InterruptHold hold;
    if (!renameToNewName(temp, native)) {
        error = errorFromErrno(errno);
        return false;
    }
    // Registered under the new names, the folder first, so that an
    // interruption before the program ends still takes the whole of it.
    for (const QString& f : files)
        keepOnInterrupt(temp + '/' + nativePath(f));
    keepOnInterrupt(temp);
    removeOnInterrupt(native, true);
    for (const QString& f : files)
        removeOnInterrupt(native + '/' + nativePath(f));
    syncFolder(folderOf(native));
    return true;
}

void discardDraftFolder(const QByteArray& temp, const QStringList& files)
{
    InterruptHold hold;
    for (const QString& f : files) {
        const QByteArray name = temp + '/' + nativePath(f);
        ::unlink(name.constData());
        keepOnInterrupt(name);
    }
    ::rmdir(temp.constData());
    keepOnInterrupt(temp);
}

CreateOutcome createNewFileWith(const QString& path, const QByteArray& content)
{
    // The name is looked at first, so that a taken one is refused before any
    // writing; the rename at the end refuses one taken meanwhile.
    if (nameTaken(path))
        return CreateOutcome{CreateResult::CreateFailed, errorFromErrno(EEXIST)};
    Draft draft;
    CreateOutcome out = writeDraft(path, 0666, true, wholeContent(content), draft);
    if (out.result != CreateResult::Written)
        return out;
    if (!publishDraft(draft, false, out.error))
        out.result = out.error.errnum == EEXIST ? CreateResult::CreateFailed : CreateResult::WriteFailed;
    return out;
}

CreateOutcome stageReplacement(const QString& path, const ContentPieces& content, StagedReplacement& staged)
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
    // The old file's bits, or for a new one the umask's.
    Draft draft;
    out = writeDraft(path, mode, !existed, content, draft);
    if (out.result == CreateResult::Written)
        staged = StagedReplacement{draft.tempPath, draft.targetPath, draft.folder};
    return out;
}

bool identifyFile(int fd, DescriptorIdentity& identity)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    identity.index = static_cast<std::uint64_t>(st.st_ino);
    identity.size = st.st_size;
    identity.links = static_cast<std::uint64_t>(st.st_nlink);
    identity.mode = st.st_mode & 07777;
    return true;
}

bool identifyPath(const QString& path, DescriptorIdentity& identity)
{
    struct stat st {};
    // stat, not lstat: a symbolic link is the file it leads to.
    if (::stat(nativePath(path).constData(), &st) != 0)
        return false;
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    identity.index = static_cast<std::uint64_t>(st.st_ino);
    identity.size = st.st_size;
    identity.links = static_cast<std::uint64_t>(st.st_nlink);
    identity.mode = st.st_mode & 07777;
    return true;
}

QString resolvedFilePath(const QString& path)
{
    char* real = ::realpath(nativePath(path).constData(), nullptr);
    if (!real)
        return path;
    const QString out = QFile::decodeName(QByteArray(real));
    std::free(real);
    return out;
}

NameKind kindOfName(const QString& path, bool followLinks, unsigned* mode)
{
    const QByteArray native = nativePath(path);
    struct stat st {};
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0)
        return NameKind::Missing;
    if (!S_ISREG(st.st_mode))
        return NameKind::Other;
    if (mode)
        *mode = st.st_mode & 07777;
    return NameKind::Regular;
}

std::int64_t readSome(int fd, char* dst, std::uint64_t size)
{
    ssize_t n = 0;
    do
        n = size == 0 ? 0 : ::read(fd, dst, size);
    while (n < 0 && errno == EINTR);
    return n;
}

bool copyFileContent(int from, int to, std::uint64_t size)
{
    if (::ftruncate(to, static_cast<off_t>(size)) != 0)
        return false;
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(kPiece, std::max<std::uint64_t>(size, 1))));
    std::uint64_t at = 0;
    while (at < size) {
        off_t data = ::lseek(from, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;                     // only a hole is left
            data = static_cast<off_t>(at); // no holes known here: copy it all
        }
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || static_cast<std::uint64_t>(hole) > size)
            hole = static_cast<off_t>(size);
        for (auto pos = static_cast<std::uint64_t>(data); pos < static_cast<std::uint64_t>(hole);) {
            const std::uint64_t want = std::min<std::uint64_t>(buffer.size(), static_cast<std::uint64_t>(hole) - pos);
            const std::int64_t got = preadAll(from, buffer.data(), want, pos);
            if (got != static_cast<std::int64_t>(want)) {
                if (got >= 0)
                    errno = EIO; // cut short under the lock: the last look refuses it anyway
                return false;
            }
            if (!pwriteAll(to, buffer.data(), want, pos))
                return false;
            pos += want;
        }
        at = static_cast<std::uint64_t>(hole);
    }
    return true;
}

bool giveOwnerOf(int from, int to)
{
    struct stat st {};
    struct stat made {};
    if (::fstat(from, &st) != 0 || ::fstat(to, &made) != 0)
        return false;
    return (made.st_uid == st.st_uid && made.st_gid == st.st_gid) || ::fchown(to, st.st_uid, st.st_gid) == 0;
}

bool renameDraftOver(const Draft& draft)
{
    return ::rename(draft.tempPath.constData(), draft.targetPath.constData()) == 0;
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

} // namespace orvane
