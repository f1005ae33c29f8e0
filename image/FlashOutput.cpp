#include "image/FlashOutput.h"

#include "srec/SRecordWriter.h"

#include <QCoreApplication>
#include <QFile>

namespace orvane {

namespace {

FlashOutcome failure(FlashOutcome out, FlashResult result, const FileError& error)
{
    out.result = result;
    out.errnum = error.errnum;
    out.systemText = error.text;
    out.imageNotRegular = error.notRegular;
    return out;
}

QString hex(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

} // namespace

// The one place where blocks of the image become S-record blocks.
QByteArray sRecordFileOf(const std::vector<Patch>& patches)
{
    std::vector<SRecordBlock> blocks;
    blocks.reserve(patches.size());
    for (const Patch& p : patches)
        blocks.push_back({static_cast<std::uint32_t>(p.offset), p.bytes});
    return buildSRecordFile(blocks);
}

bool FlashOutcome::isSystemText() const
{
    return result == FlashResult::ImageOpenFailed || result == FlashResult::SRecordCreateFailed;
}

QString FlashOutcome::uiMessage() const
{
    switch (result) {
    case FlashResult::Ok: return QString();
    case FlashResult::ImageOpenFailed:
        return imageNotRegular ? FileError{0, QString(), true}.uiMessage(imagePath) : systemText;
    case FlashResult::SRecordCreateFailed: return systemText;
    case FlashResult::ImageNotAsRead:
        return QCoreApplication::translate(
                   "orvane::FlashOutcome",
                   "Файл прошивки «%1» изменился после чтения: прочтите его снова. Ничего не записано.")
            .arg(imagePath);
    case FlashResult::ImageBusy:
        return QCoreApplication::translate(
                   "orvane::FlashOutcome",
                   "Файл прошивки «%1» сейчас записывает другая программа: попробуйте позже. Ничего не "
                   "записано.")
            .arg(imagePath);
    case FlashResult::ImagePastEnd:
        return QCoreApplication::translate(
                   "orvane::FlashOutcome",
                   "Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 байт). "
                   "Ничего не записано.")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath)
            .arg(imageSize);
    case FlashResult::SRecordWriteFailed:
        return QCoreApplication::translate(
                   "orvane::FlashOutcome",
                   "Не удалось записать файл «%1»: %2. Недописанный файл удален, файл прошивки не "
                   "изменен.")
            .arg(sRecordPath, systemText);
    case FlashResult::ImageWriteFailed:
        return QCoreApplication::translate(
                   "orvane::FlashOutcome",
                   "Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки «%3»: %4. %5 "
                   "Файл «%6» удален.")
            .arg(hex(patchOffset))
            .arg(patchLength)
            .arg(imagePath, systemText,
                 imageRestored
                     ? QCoreApplication::translate("orvane::FlashOutcome",
                                                   "Прежнее содержимое файла прошивки восстановлено.")
                     : QCoreApplication::translate("orvane::FlashOutcome",
                                                   "Восстановить прежнее содержимое не удалось: файл прошивки может "
                                                   "быть изменен частично, проверьте его перед прошивкой."),
                 sRecordPath);
    }
    return QString();
}

QString FlashOutcome::englishMessage() const
{
    switch (result) {
    case FlashResult::Ok: return QString();
    case FlashResult::ImageOpenFailed:
        return imageNotRegular ? FileError{0, QString(), true}.english(imagePath)
                               : QStringLiteral("cannot open the image %1: %2").arg(imagePath, systemText);
    case FlashResult::ImageNotAsRead:
        return QStringLiteral("the image %1 changed since it was read: read it again; nothing written").arg(imagePath);
    case FlashResult::ImageBusy:
        return QStringLiteral("the image %1 is being written by another program; nothing written").arg(imagePath);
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

FlashOutcome writeFlashOutput(bool updateImage, FirmwareImage& image, const std::vector<Patch>& patches,
                              const QString& sRecordPath, bool replaceSRecord)
{
    FlashOutcome out;
    out.imagePath = image.path();
    out.sRecordPath = sRecordPath;
    const QByteArray sRecords = sRecordFileOf(patches);

    StagedReplacement staged;
    const auto createSRecords = [&] {
        return replaceSRecord ? stageReplacement(sRecordPath, sRecords, staged)
                              : createNewFileWith(sRecordPath, sRecords);
    };
    const auto commitSRecords = [&](FlashOutcome& outcome) {
        if (replaceSRecord) {
            const CreateOutcome committed = commitReplacement(staged);
            if (committed.result != CreateResult::Written)
                return failure(outcome, FlashResult::SRecordWriteFailed, committed.error);
        }
        return outcome;
    };

    if (!updateImage) {
        const CreateOutcome created = createSRecords();
        if (created.result == CreateResult::CreateFailed)
            return failure(out, FlashResult::SRecordCreateFailed, created.error);
        if (created.result == CreateResult::WriteFailed)
            return failure(out, FlashResult::SRecordWriteFailed, created.error);
        return commitSRecords(out);
    }

    // The S-record file is made once the image has passed every check, while
    // its lock is held, and before a byte of it changes.
    CreateOutcome created;
    const ImageStatus written = image.writePatches(patches, [&] {
        created = createSRecords();
        return created.result == CreateResult::Written;
    });
    out.imageSize = written.fileSize;
    if (written.ok())
        return commitSRecords(out);
    // The S-record file must not stand for an image that did not get it.
    if (replaceSRecord)
        discardReplacement(staged);
    if (written.patchIndex < patches.size()) {
        out.patchIndex = written.patchIndex;
        out.patchOffset = patches[written.patchIndex].offset;
        out.patchLength = static_cast<std::uint64_t>(patches[written.patchIndex].bytes.size());
    }
    switch (written.error) {
    case ImageError::None: return out;
    case ImageError::OpenFailed:
    case ImageError::ReadFailed: return failure(out, FlashResult::ImageOpenFailed, written.file);
    case ImageError::Changed: out.result = FlashResult::ImageNotAsRead; return out;
    case ImageError::Busy: out.result = FlashResult::ImageBusy; return out;
    case ImageError::PastEnd: out.result = FlashResult::ImagePastEnd; return out;
    case ImageError::Cancelled:
        return failure(out,
                       created.result == CreateResult::CreateFailed ? FlashResult::SRecordCreateFailed
                                                                    : FlashResult::SRecordWriteFailed,
                       created.error);
    case ImageError::WriteFailed:
        if (!replaceSRecord)
            QFile::remove(sRecordPath);
        out.imageRestored = written.restored;
        return failure(out, FlashResult::ImageWriteFailed, written.file);
    }
    return out;
}

} // namespace orvane
