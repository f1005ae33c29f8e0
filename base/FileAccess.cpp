#include "base/FileAccess.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

constexpr int kMaxErrorBytes = 200;

FileError errorFromErrno(int e) { return FileError{e, systemErrorText(e)}; }

// Closes a freshly written file. The first failure wins: `e` keeps the errno of
// a failed write, else takes the one of the sync or the close.
bool syncAndClose(int fd, bool ok, int& e)
{
    if (ok && !syncFile(fd)) {
        ok = false;
        e = errno;
    }
    if (!closeFile(fd) && ok) {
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

Message FileError::message(const QString& path) const
{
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

WholeFile readRegularFile(const QString& path, std::int64_t limit, bool cutAtLimit)
{
    WholeFile out;
    const int fd = openRegularFile(path, O_RDONLY, out.error);
    if (fd < 0)
        return out;
    FileIdentity id;
    if (!identifyFile(fd, id)) {
        out.error = errorFromErrno(errno);
    } else if (id.size > limit && !cutAtLimit) {
        out.error = errorFromErrno(EFBIG);
    } else {
        const std::int64_t size = std::min<std::int64_t>(id.size, limit);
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
    closeFile(fd);
    return out;
}

CreateOutcome createNewFileWith(const QString& path, const QByteArray& content)
{
    CreateOutcome out;
    const int fd = createNewFile(path);
    if (fd < 0) {
        out.result = CreateResult::CreateFailed;
        out.error = errorFromErrno(errno);
        return out;
    }
    bool ok = writeAll(fd, content.constData(), static_cast<std::uint64_t>(content.size()));
    int e = ok ? 0 : errno;
    ok = syncAndClose(fd, ok, e);
    if (!ok) {
        removeFile(path);
        out.result = CreateResult::WriteFailed;
        out.error = errorFromErrno(e);
    }
    return out;
}

CreateOutcome replaceFileWith(const QString& path, const QByteArray& content)
{
    StagedReplacement staged;
    const CreateOutcome out = stageReplacement(path, content, staged);
    return out.result == CreateResult::Written ? commitReplacement(staged) : out;
}

} // namespace orvane
