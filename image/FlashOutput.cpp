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
    out.file = error;
    return out;
}

Message flashMessage(const char* source) { return Message("orvane::FlashOutcome", source); }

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

Message FlashOutcome::boxMessage() const
{
    switch (result) {
    case FlashResult::ImageOpenFailed: return file.message(imagePath);
    case FlashResult::SRecordCreateFailed: return file.message(sRecordPath);
    default: return message();
    }
}

Message FlashOutcome::message() const
{
    switch (result) {
    case FlashResult::Ok: return Message();
    case FlashResult::ImageOpenFailed:
        if (file.notRegular)
            return file.message(imagePath);
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome", "Не удалось открыть файл прошивки «%1»: %2"))
            .arg(imagePath)
            .arg(file.message(imagePath).text());
    case FlashResult::SRecordCreateFailed:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome", "Не удалось создать файл «%1»: %2"))
            .arg(sRecordPath)
            .arg(file.message(sRecordPath).text());
    case FlashResult::ImageNotAsRead:
        return flashMessage(QT_TRANSLATE_NOOP(
                                "orvane::FlashOutcome",
                                "Файл прошивки «%1» изменился после чтения: прочтите его снова. Ничего не записано."))
            .arg(imagePath);
    case FlashResult::ImageBusy:
        return flashMessage(
                   QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                     "Файл прошивки «%1» сейчас записывает другая программа: попробуйте позже. "
                                     "Ничего не записано."))
            .arg(imagePath);
    case FlashResult::ImagePastEnd:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 "
                                              "байт). Ничего не записано."))
            .hexArg(patchOffset)
            .arg(static_cast<qint64>(patchLength))
            .arg(imagePath)
            .arg(imageSize);
    case FlashResult::SRecordWriteFailed:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Не удалось записать файл «%1»: %2. Недописанный файл удален, файл "
                                              "прошивки не изменен."))
            .arg(sRecordPath)
            .arg(systemText);
    case FlashResult::ImageWriteFailed:
        return flashMessage(imageRestored
                                ? QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                                    "Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки "
                                                    "«%3»: %4. Прежнее содержимое файла прошивки восстановлено. Файл "
                                                    "«%5» удален.")
                                : QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                                    "Не удалось записать блок по смещению %1 (%2 байт) в файл прошивки "
                                                    "«%3»: %4. Восстановить прежнее содержимое не удалось: файл "
                                                    "прошивки может быть изменен частично, проверьте его перед "
                                                    "прошивкой. Файл «%5» удален."))
            .hexArg(patchOffset)
            .arg(static_cast<qint64>(patchLength))
            .arg(imagePath)
            .arg(systemText)
            .arg(sRecordPath);
    }
    return Message();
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
