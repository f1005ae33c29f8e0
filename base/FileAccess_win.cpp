// The file calls on Windows. Every file is opened through CreateFileW with
// FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, so that other
// programs may read it meanwhile and a staged file may be renamed over it, and
// handed to the rest as a C runtime descriptor.
#include "base/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace orvane {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// One call reads or writes at most this much (the count is a DWORD).
constexpr std::uint64_t kMaxChunk = std::uint64_t{1} << 30;

std::wstring nativePath(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

// The nearest errno to a Win32 error, so that callers see one kind of code.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_DIRECTORY: return EISDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;
    }
}

void setErrnoFromLastError() { errno = errnoOf(GetLastError()); }

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The handle as a C runtime descriptor, which then owns it.
int descriptorOf(HANDLE h, int flags)
{
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

// What is at `path` without following a link: none, a folder or link, a file.
enum class Entry { None, File, Other, Unknown };
Entry entryAt(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Entry::None : Entry::Unknown;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return Entry::Other;
    return Entry::File;
}

// Moves `from` over `to` in one step. MoveFileExW cannot take the name of a
// file another program has open, which is just when readers are let in;
// ReplaceFileW can, moving the old file aside under a name of our own, which
// is then deleted (it goes with its last handle). A name with no file yet is
// taken by MoveFileExW, written through to the disk.
bool moveOver(const std::wstring& from, const std::wstring& to)
{
    if (entryAt(to) == Entry::File) {
        const std::wstring aside = to + L".old-" + std::to_wstring(GetCurrentProcessId());
        if (ReplaceFileW(to.c_str(), from.c_str(), aside.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            DeleteFileW(aside.c_str());
            return true;
        }
        const DWORD e = GetLastError();
        if (e == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file was moved aside but the new one could not follow:
            // the old one takes its name back.
            MoveFileExW(aside.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
            errno = errnoOf(e);
            return false;
        }
    }
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromLastError();
    return false;
}

} // namespace

int openRegularFile(const QString& path, int flags, FileError& error)
{
    const std::wstring native = nativePath(path);
    const bool forWriting = (flags & O_ACCMODE) != O_RDONLY;
    // OPEN_EXISTING: this never makes or shortens a file.
    const HANDLE h = CreateFileW(native.c_str(), GENERIC_READ | (forWriting ? GENERIC_WRITE : 0), kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // A folder cannot be opened as a file; say what it is.
        const DWORD attributes = GetFileAttributesW(native.c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        error = errorFromErrno(folder ? EISDIR : errnoOf(e));
        return -1;
    }
    // A pipe, a console or a device (NUL, COM1) is not a file's content.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        error = FileError{0, QString(), true};
        return -1;
    }
    const int fd = descriptorOf(h, (forWriting ? _O_RDWR : _O_RDONLY) | _O_BINARY);
    if (fd < 0)
        error = errorFromErrno(errno);
    return fd;
}

bool identifyFile(int fd, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handleOf(fd), &info)) {
        setErrnoFromLastError();
        return false;
    }
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return true;
}

LockResult lockExclusively(int fd)
{
    // Windows' byte-range locks are mandatory: a lock on the bytes would make
    // every other reader fail while a write goes on. One byte far past any
    // image's end is locked instead, which only other lockers respect.
    OVERLAPPED at{};
    at.Offset = 0xFFFFFFFEu;
    at.OffsetHigh = 0x7FFFFFFFu;
    if (LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return LockResult::Locked;
    const DWORD e = GetLastError();
    if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) {
        errno = EWOULDBLOCK;
        return LockResult::Busy;
    }
    errno = errnoOf(e);
    return LockResult::Failed;
}

int createNewFile(const QString& path)
{
    const HANDLE h = CreateFileW(nativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    return descriptorOf(h, _O_RDWR | _O_BINARY);
}

bool writeAll(int fd, const char* src, std::uint64_t size)
{
    const HANDLE h = handleOf(fd);
    std::uint64_t done = 0;
    while (done < size) {
        DWORD n = 0;
        if (!WriteFile(h, src + done, static_cast<DWORD>(std::min(size - done, kMaxChunk)), &n, nullptr)) {
            setErrnoFromLastError();
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

void startWriteBack(int, std::uint64_t, std::uint64_t) {}

bool syncFile(int fd)
{
    if (FlushFileBuffers(handleOf(fd)))
        return true;
    // A handle that cannot be flushed (a read-only medium) is no failure.
    const DWORD e = GetLastError();
    if (e == ERROR_INVALID_FUNCTION || e == ERROR_WRITE_PROTECT)
        return true;
    errno = errnoOf(e);
    return false;
}

bool closeFile(int fd) { return _close(fd) == 0; }

void removeFile(const QString& path) { DeleteFileW(nativePath(path).c_str()); }

bool renameOver(const QString& from, const QString& to) { return moveOver(nativePath(from), nativePath(to)); }

std::int64_t preadAll(int fd, char* dst, std::uint64_t size, std::uint64_t offset)
{
    const HANDLE h = handleOf(fd);
    std::uint64_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t where = offset + done;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD n = 0;
        if (!ReadFile(h, dst + done, static_cast<DWORD>(std::min(size - done, kMaxChunk)), &n, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            setErrnoFromLastError();
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return static_cast<std::int64_t>(done);
}

bool pwriteAll(int fd, const char* src, std::uint64_t size, std::uint64_t offset)
{
    const HANDLE h = handleOf(fd);
    std::uint64_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t where = offset + done;
        at.Offset = static_cast<DWORD>(where);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD n = 0;
        if (!WriteFile(h, src + done, static_cast<DWORD>(std::min(size - done, kMaxChunk)), &n, &at)) {
            setErrnoFromLastError();
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

CreateOutcome stageReplacement(const QString& path, const QByteArray& content, StagedReplacement& staged)
{
    staged = StagedReplacement{};
    CreateOutcome out;
    const Entry old = entryAt(nativePath(path));
    if (old == Entry::Other) {
        out.result = CreateResult::CreateFailed;
        out.error.notReplaceable = true;
        return out;
    }
    if (old == Entry::Unknown) {
        setErrnoFromLastError();
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    const QFileInfo target(path);
    int fd = -1;
    QString temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target.dir().filePath(QStringLiteral(".%1.%2")
                                         .arg(target.fileName())
                                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        fd = createNewFile(temp);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    bool ok = writeAll(fd, content.constData(), static_cast<std::uint64_t>(content.size()));
    int e = ok ? 0 : errno;
    if (ok && !syncFile(fd)) {
        ok = false;
        e = errno;
    }
    if (!closeFile(fd) && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        removeFile(temp);
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
        return out;
    }
    staged = StagedReplacement{temp.toUtf8(), path.toUtf8(), target.absolutePath().toUtf8()};
    return out;
}

CreateOutcome commitReplacement(StagedReplacement& staged)
{
    CreateOutcome out;
    if (staged.tempPath.isEmpty())
        return out;
    const QString temp = QString::fromUtf8(staged.tempPath);
    if (!renameOver(temp, QString::fromUtf8(staged.targetPath))) {
        const int e = errno;
        removeFile(temp);
        staged = StagedReplacement{};
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
        return out;
    }
    staged = StagedReplacement{};
    return out;
}

void discardReplacement(StagedReplacement& staged)
{
    if (!staged.tempPath.isEmpty())
        removeFile(QString::fromUtf8(staged.tempPath));
    staged = StagedReplacement{};
}

} // namespace orvane
