#include "image/FlashOutput.h"

#include "base/ByteOrder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {

FlashOutcome failure(FlashOutcome out, FlashResult result, const FileError& error)
{
    out.result = result;
    out.errnum = error.errnum;
    out.systemText = error.text;
    return out;
}

// Whether the image opens for writing, tried before anything is written so that
// a read-only image is refused while both files are still as they were. No
// O_CREAT and no O_TRUNC: the probe never changes the file.
bool imageOpensForWriting(const QString& path, FileError& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = FileError{errno, systemErrorText(errno)};
        return false;
    }
    ::close(fd);
    return true;
}

QString hex(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

} // namespace

bool FlashOutcome::isSystemText() const
{
    return result == FlashResult::ImageOpenFailed || result == FlashResult::SRecordCreateFailed;
}

QString FlashOutcome::russianMessage() const
{
    switch (result) {
    case FlashResult::Ok: return QString();
    case FlashResult::ImageOpenFailed:
    case FlashResult::SRecordCreateFailed: return systemText;
    case FlashResult::ImagePastEnd:
        return QStringLiteral("Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 байт). "
                              "Ничего не записано.")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath)
            .arg(imageSize);
    case FlashResult::SRecordWriteFailed:
        return QStringLiteral("Не удалось записать файл «%1»: %2. Недописанный файл удален, файл прошивки не "
                              "изменен.")
            .arg(sRecordPath, systemText);
    case FlashResult::ImageWriteFailed:
        return QStringLiteral("Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки «%3»: %4. %5 "
                              "Файл «%6» удален.")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath, systemText,
                 imageRestored ? QStringLiteral("Прежнее содержимое файла прошивки восстановлено.")
                               : QStringLiteral("Восстановить прежнее содержимое не удалось: файл прошивки может "
                                                "быть изменен частично, проверьте его перед прошивкой."),
                 sRecordPath);
    }
    return QString();
}

QString FlashOutcome::englishMessage() const
{
    switch (result) {
    case FlashResult::Ok: return QString();
    case FlashResult::ImageOpenFailed: return QStringLiteral("cannot open the image %1: %2").arg(imagePath, systemText);
    case FlashResult::SRecordCreateFailed: return QStringLiteral("cannot create %1: %2").arg(sRecordPath, systemText);
    case FlashResult::ImagePastEnd:
        return QStringLiteral("the block at %1 (%2 bytes) reaches past the end of the image %3 (%4 bytes); "
                              "nothing written")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath)
            .arg(imageSize);
    case FlashResult::SRecordWriteFailed:
        return QStringLiteral("cannot write %1: %2; the partial file was removed, the image is unchanged")
            .arg(sRecordPath, systemText);
    case FlashResult::ImageWriteFailed:
        return QStringLiteral("cannot write the block at %1 (%2 bytes) into the image %3: %4; %5; %6 removed")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath, systemText,
                 imageRestored ? QStringLiteral("the image's old bytes were put back")
                               : QStringLiteral("the old bytes could NOT be put back: the image may be partly "
                                                "changed, check it before flashing"),
                 sRecordPath);
    }
    return QString();
}

FlashOutcome writeFlashOutput(bool updateImage, const QString& imagePath, const std::vector<Patch>& patches,
                              const QString& sRecordPath, const QByteArray& sRecordContent, bool replaceSRecord)
{
    FlashOutcome out;
    out.imagePath = imagePath;
    out.sRecordPath = sRecordPath;

    if (updateImage) {
        FileError error;
        const std::optional<std::int64_t> size = fileSize(imagePath, &error);
        if (!size)
            return failure(out, FlashResult::ImageOpenFailed, error);
        out.imageSize = *size;
        if (!imageOpensForWriting(imagePath, error))
            return failure(out, FlashResult::ImageOpenFailed, error);
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const std::uint64_t length = static_cast<std::uint64_t>(patches[i].bytes.size());
            if (!rangeInside(patches[i].offset, length, static_cast<std::uint64_t>(*size))) {
                out.result = FlashResult::ImagePastEnd;
                out.patchIndex = i;
                out.patchOffset = patches[i].offset;
                out.patchLength = length;
                return out;
            }
        }
    }

    StagedReplacement staged;
    const CreateOutcome created = replaceSRecord ? stageReplacement(sRecordPath, sRecordContent, staged)
                                                 : createNewFileWith(sRecordPath, sRecordContent);
    if (created.result == CreateResult::CreateFailed)
        return failure(out, FlashResult::SRecordCreateFailed, created.error);
    if (created.result == CreateResult::WriteFailed)
        return failure(out, FlashResult::SRecordWriteFailed, created.error);

    if (updateImage) {
        const PatchOutcome written = writePatchesToExistingFile(imagePath, patches);
        if (written.result != PatchResult::Written) {
            // The S-record file must not stand for an image that did not get it.
            if (replaceSRecord)
                discardReplacement(staged);
            else
                QFile::remove(sRecordPath);
            out.imageSize = written.fileSize;
            out.imageRestored = written.restored;
            out.patchIndex = written.failedPatch;
            if (written.failedPatch < patches.size()) {
                out.patchOffset = patches[written.failedPatch].offset;
                out.patchLength = static_cast<std::uint64_t>(patches[written.failedPatch].bytes.size());
            }
            switch (written.result) {
            case PatchResult::OpenFailed: return failure(out, FlashResult::ImageOpenFailed, written.error);
            case PatchResult::PastEnd: out.result = FlashResult::ImagePastEnd; return out;
            default: return failure(out, FlashResult::ImageWriteFailed, written.error);
            }
        }
    }
    if (replaceSRecord) {
        const CreateOutcome committed = commitReplacement(staged);
        if (committed.result != CreateResult::Written)
            return failure(out, FlashResult::SRecordWriteFailed, committed.error);
    }
    return out;
}

} // namespace orvane
