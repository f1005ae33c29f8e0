// The file calls on Windows. Every file is opened through CreateFileW with
// FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, so that other
// programs may read it meanwhile and a staged file may be renamed over it, and
// handed to the rest as a C runtime descriptor.
#include "base/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <vector>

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

bool identifyFile(int fd, DescriptorIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handleOf(fd), &info)) {
        setErrnoFromLastError();
        return false;
    }
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    identity.links = info.nNumberOfLinks;
    identity.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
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

bool identifyPath(const QString& path, DescriptorIdentity& identity)
{
    // No access asked for and a folder allowed: only the file's identity is read.
    const HANDLE h = CreateFileW(nativePath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    if (!ok)
        setErrnoFromLastError();
    CloseHandle(h);
    if (!ok)
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    identity.links = info.nNumberOfLinks;
    identity.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return true;
}

QString resolvedFilePath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

NameKind kindOfName(const QString& path, bool followLinks, unsigned* mode)
{
    const std::wstring native = nativePath(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return NameKind::Missing;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return NameKind::Other;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link counts as what it leads to only when followed.
        DescriptorIdentity target;
        if (!followLinks)
            return NameKind::Other;
        if (!identifyPath(path, target))
            return NameKind::Missing;
    }
    if (mode)
        *mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return NameKind::Regular;
}

std::int64_t readSome(int fd, char* dst, std::uint64_t size)
{
    int n = 0;
    do
        n = size == 0 ? 0 : _read(fd, dst, static_cast<unsigned>(std::min<std::uint64_t>(size, INT_MAX)));
    while (n < 0 && errno == EINTR);
    return n;
}

bool copyFileContent(int from, int to, std::uint64_t size)
{
    if (_chsize_s(to, static_cast<__int64>(size)) != 0)
        return false;
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(kPiece, std::max<std::uint64_t>(size, 1))));
    for (std::uint64_t pos = 0; pos < size;) {
        const std::uint64_t want = std::min<std::uint64_t>(buffer.size(), size - pos);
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
    return true;
}

// A new file takes its owner from the folder's rights, as every file made
// there does; there is nothing to hand over.
bool giveOwnerOf(int, int) { return true; }

namespace {

// Draft names are kept as UTF-8, which holds every name Windows can give.
QString fromNative(const QByteArray& native) { return QString::fromUtf8(native); }

QString draftNameBeside(const QString& path)
{
    const QFileInfo target(path);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix.append(QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]));
    return target.dir().filePath(QStringLiteral(".%1.%2").arg(target.fileName(), suffix));
}

bool moveToNewName(const QString& from, const QString& to)
{
    if (MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    setErrnoFromLastError();
    return false;
}

// Writes `content` into a new draft for `path` and flushes it.
CreateOutcome writeDraft(const QString& path, unsigned mode, const ContentPieces& content, Draft& draft)
{
    CreateOutcome out;
    if (!openDraft(path, mode, true, draft, out.error)) {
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

QByteArray nativeName(const QString& path) { return path.toUtf8(); }
QString nameOfNative(const QByteArray& native) { return fromNative(native); }

WholeFile readRegularFile(const QString& path, std::int64_t limit, bool cutAtLimit)
{
    WholeFile out;
    const int fd = openRegularFile(path, O_RDONLY, out.error);
    if (fd < 0)
        return out;
    DescriptorIdentity st;
    if (!identifyFile(fd, st)) {
        out.error = errorFromErrno(errno);
    } else if (st.size > limit && !cutAtLimit) {
        out.error = tooLargeError(limit);
    } else {
        const std::int64_t size = std::min<std::int64_t>(st.size, limit);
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
    closeFile(fd);
    return out;
}

bool nameTaken(const QString& path) { return GetFileAttributesW(nativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// A rename is written through (MOVEFILE_WRITE_THROUGH) and a folder cannot be
// flushed on its own here.
void syncFolder(const QByteArray&) {}

bool renameToNewName(const QByteArray& from, const QByteArray& to)
{
    return moveToNewName(fromNative(from), fromNative(to));
}

bool renameDraftOver(const Draft& draft)
{
    return moveOver(nativePath(fromNative(draft.tempPath)), nativePath(fromNative(draft.targetPath)));
}

bool openDraft(const QString& path, unsigned mode, bool, Draft& draft, FileError& error)
{
    draft = Draft{};
    int fd = -1;
    QString temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = draftNameBeside(path);
        InterruptHold hold;
        fd = createNewFile(temp);
        if (fd >= 0)
            removeOnInterrupt(nativeName(temp));
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = errorFromErrno(errno);
        return false;
    }
    // The only permission bit a file has here: no write for anyone.
    if ((mode & 0222) == 0)
        SetFileAttributesW(nativePath(temp).c_str(), FILE_ATTRIBUTE_READONLY);
    draft = Draft{fd, nativeName(temp), nativeName(path), nativeName(QFileInfo(path).absolutePath())};
    return true;
}

bool finishDraft(Draft& draft, FileError& error)
{
    if (draft.fd < 0)
        return true;
    bool ok = syncFile(draft.fd);
    int e = ok ? 0 : errno;
    if (!closeFile(draft.fd) && ok) {
        ok = false;
        e = errno;
    }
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
    const QString temp = fromNative(draft.tempPath);
    const QString target = fromNative(draft.targetPath);
    bool ok = false;
    int e = 0;
    {
        InterruptHold hold;
        ok = replace ? moveOver(nativePath(temp), nativePath(target)) : moveToNewName(temp, target);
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
    draft = Draft{};
    return true;
}

void discardDraft(Draft& draft)
{
    if (draft.fd >= 0)
        closeFile(draft.fd);
    if (!draft.tempPath.isEmpty()) {
        InterruptHold hold;
        const std::wstring temp = nativePath(fromNative(draft.tempPath));
        SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(temp.c_str());
        keepOnInterrupt(draft.tempPath);
    }
    draft = Draft{};
}

QByteArray makeDraftFolder(const QString& path, FileError& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = draftNameBeside(path);
        InterruptHold hold;
        if (CreateDirectoryW(nativePath(temp).c_str(), nullptr)) {
            removeOnInterrupt(nativeName(temp), true);
            return nativeName(temp);
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    setErrnoFromLastError();
    error = errorFromErrno(errno);
    return QByteArray();
}

bool publishDraftFolder(const QByteArray& temp, const QString& path, const QStringList& files, FileError& error)
{
    const QByteArray native = nativeName(path);
    InterruptHold hold;
    if (!moveToNewName(fromNative(temp), path)) {
        error = errorFromErrno(errno);
        return false;
    }
    for (const QString& f : files)
        keepOnInterrupt(temp + '/' + nativeName(f));
    keepOnInterrupt(temp);
    removeOnInterrupt(native, true);
    for (const QString& f : files)
        removeOnInterrupt(native + '/' + nativeName(f));
    return true;
}

void discardDraftFolder(const QByteArray& temp, const QStringList& files)
{
    InterruptHold hold;
    const QString folder = fromNative(temp);
    for (const QString& f : files) {
        DeleteFileW(nativePath(QDir(folder).filePath(f)).c_str());
        keepOnInterrupt(temp + '/' + nativeName(f));
    }
    RemoveDirectoryW(nativePath(folder).c_str());
    keepOnInterrupt(temp);
}

CreateOutcome createNewFileWith(const QString& path, const QByteArray& content)
{
    // The name is looked at first, so that a taken one is refused before any
    // writing; the rename at the end refuses one taken meanwhile.
    if (nameTaken(path))
        return CreateOutcome{CreateResult::CreateFailed, errorFromErrno(EEXIST)};
    Draft draft;
    CreateOutcome out = writeDraft(path, 0666, wholeContent(content), draft);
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
    unsigned mode = 0666;
    kindOfName(path, false, &mode);
    Draft draft;
    out = writeDraft(path, mode, content, draft);
    if (out.result == CreateResult::Written)
        staged = StagedReplacement{draft.tempPath, draft.targetPath, draft.folder};
    return out;
}

} // namespace orvane
