// What the file layer says the same way on every system; the calls into the
// system are in FileAccess_posix.cpp and FileAccess_win.cpp.
#include "base/FileAccess.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// Counted in bytes of the system's text, before it is decoded to a QString.
constexpr int kMaxErrorBytes = 200;

} // namespace

QString systemErrorText(int errnum)
{
    // Copied at once, because strerror may reuse its buffer on a later call.
    QByteArray text(std::strerror(errnum));
    if (text.size() > kMaxErrorBytes) {
        text.truncate(kMaxErrorBytes);
        // Do not leave half of a UTF-8 sequence at the cut.
        while (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.chop(1);
        // The loop above dropped the trailing continuation bytes (10xxxxxx), so a byte with its
        // high bit set here is the lead byte they belonged to. Cut after D0 of the pair D0 BE, the
        // loop removes nothing and this drops the D0, leaving 199 bytes; plain ASCII stays at 200.
        if (!text.isEmpty() && (static_cast<unsigned char>(text.back()) & 0x80))
            text.chop(1);
    }
    return QString::fromLocal8Bit(text);
}

FileError tooLargeError(std::int64_t limit)
{
    // Both text and limit are set, so message() has to test limit before it falls back to the
    // text.
    FileError error{EFBIG, systemErrorText(EFBIG)};
    error.limit = limit;
    return error;
}

Message FileError::message(const QString& path) const
{
    // Whole mebibytes only: 67108864 gives 64 and the byte count, while 1000000 leaves a remainder
    // and is named in bytes below.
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

// Committing and dropping a staged replacement, and the replacement in one go,
// are the same on every system: the drafts underneath are not.
CreateOutcome commitReplacement(StagedReplacement& staged)
{
    CreateOutcome out;
    if (staged.tempPath.isEmpty())
        return out;
    // The descriptor is -1 because only names are kept between staging and commit.
    Draft draft{-1, staged.tempPath, staged.targetPath, staged.folder};
    // Emptied before publishing, so a second commit returns early with the default result,
    // Written.
    staged = StagedReplacement{};
    if (!publishDraft(draft, true, out.error))
        out.result = CreateResult::WriteFailed;
    return out;
}

void discardReplacement(StagedReplacement& staged)
{
    Draft draft{-1, staged.tempPath, staged.targetPath, staged.folder};
    discardDraft(draft);
    staged = StagedReplacement{};
}

ContentPieces wholeContent(const QByteArray& content)
{
    // Holds a reference, not a copy: the array must outlive the returned function. Empty content
    // still makes one put of size 0.
    return
        [&content](const PutPiece& put) { return put(content.constData(), static_cast<std::size_t>(content.size())); };
}

bool writeContent(int fd, const ContentPieces& content)
{
    int writeError = 0;
    const bool written = content([&](const char* data, std::size_t size) {
        if (writeAll(fd, data, size))
            return true;
        // Kept here because the producer may run other calls, which can change errno, before it
        // returns.
        writeError = errno;
        return false;
    });
    if (!written)
        errno = writeError != 0 ? writeError : EIO;
    return written;
}

CreateOutcome stageReplacement(const QString& path, const QByteArray& content, StagedReplacement& staged)
{
    // The function made here lasts until the call returns, and the content it refers to lasts
    // longer.
    return stageReplacement(path, wholeContent(content), staged);
}

CreateOutcome replaceFileWith(const QString& path, const QByteArray& content)
{
    StagedReplacement staged;
    const CreateOutcome out = stageReplacement(path, content, staged);
    // A failed stage is returned with its own error, and no commit is tried.
    return out.result == CreateResult::Written ? commitReplacement(staged) : out;
}

} // namespace orvane
