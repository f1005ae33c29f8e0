/*
 * Delivers a set of patches as an S-record file and, when asked, into the firmware image as well,
 * then turns the way it ended into a message for the user. Two routes share the same staging and
 * placing steps: without an image update the S-record draft is staged and named at once, while
 * with one the steps run as callbacks inside FirmwareImage::writePatches, staging before the new
 * image is written and naming after the rename. The local state of the call (the draft, its
 * creation outcome, the placing error) links these callbacks to the code that follows. Errors from
 * either side are mapped to one FlashResult, with the details from which the messages are later
 * built.
 */
#include "image/FlashOutput.h"

#include "srec/SRecordWriter.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

namespace orvane {

namespace {

// Takes the outcome by value, so the paths and block details filled in so far survive into the
// returned copy. The error is kept both whole and split up because message() uses systemText for
// some results and file.message() for others.
FlashOutcome failure(FlashOutcome out, FlashResult result, const FileError& error)
{
    out.result = result;
    out.errnum = error.errnum;
    out.systemText = error.text;
    out.file = error;
    return out;
}

// The context string must stay the same as the one in the QT_TRANSLATE_NOOP calls below: Qt finds
// a translation by context and source text together.
Message flashMessage(const char* source) { return Message("orvane::FlashOutcome", source); }

// The one place where blocks of the image become S-record blocks (the bytes
// are shared, not copied).
std::vector<SRecordBlock> sRecordBlocksOf(const std::vector<Patch>& patches)
{
    std::vector<SRecordBlock> blocks;
    blocks.reserve(patches.size());
    for (const Patch& p : patches)
        blocks.push_back({static_cast<std::uint32_t>(p.offset), p.bytes});
    return blocks;
}

} // namespace

// Builds the whole text in memory; writeFlashOutput streams its text instead, but both start from
// the same block conversion.
QByteArray sRecordFileOf(const std::vector<Patch>& patches) { return buildSRecordFile(sRecordBlocksOf(patches)); }

bool FlashOutcome::isSystemText() const
{
    return result == FlashResult::ImageOpenFailed || result == FlashResult::SRecordCreateFailed;
}

// Differs from message() only for the two results that isSystemText() names, so the two switches
// must be kept in step when a result is added.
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
        // A path that is not a regular file gets the message of FileError unwrapped, without the
        // "could not open" sentence around it.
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
        // The arguments follow the numbers in the text: offset in hex, length, path, image size.
        // The first two come from the block that writeFlashOutput picked by patchIndex.
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Блок по смещению %1 (%2 байт) выходит за конец файла прошивки «%3» (%4 "
                                              "байт). Ничего не записано."))
            .hexArg(patchOffset)
            .arg(static_cast<qint64>(patchLength))
            .arg(imagePath)
            .arg(imageSize);
    case FlashResult::ImageHasLinks:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "У файла прошивки «%1» есть другие имена (жестких ссылок: %2): новый "
                                              "файл на его месте отделил бы его от них. Ничего не записано."))
            .arg(imagePath)
            .arg(static_cast<qint64>(imageLinks));
    case FlashResult::ImageStageFailed:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Не удалось записать новый файл прошивки рядом с «%1»: %2. Файл "
                                              "прошивки не изменен, файл «%3» не создан."))
            .arg(imagePath)
            .arg(systemText)
            .arg(sRecordPath);
    case FlashResult::SRecordPlaceFailed:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Файл прошивки «%1» записан, но дать файлу «%2» его имя не удалось: %3. "
                                              "Создайте SREC-файл снова."))
            .arg(imagePath)
            .arg(sRecordPath)
            .arg(systemText);
    case FlashResult::SRecordWriteFailed:
        return flashMessage(QT_TRANSLATE_NOOP("orvane::FlashOutcome",
                                              "Не удалось записать файл «%1»: %2. Недописанный файл удален, файл "
                                              "прошивки не изменен."))
            .arg(sRecordPath)
            .arg(systemText);
    case FlashResult::ImageWriteFailed:
        // Both texts take the same five arguments in the same order, so the one chain of arguments
        // below serves either. Each literal needs its own QT_TRANSLATE_NOOP for the translation
        // tools to collect it.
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
    // The text goes to the draft a piece at a time out of the encoder's one
    // buffer: a font's S-records are twice its bytes and more, and a buffer
    // of the whole text would be as many fresh pages to fault in.
    const std::vector<SRecordBlock> blocks = sRecordBlocksOf(patches);
    // Holds blocks by reference, so blocks must outlive each call that produces the text; both
    // live until this function returns.
    const ContentPieces sRecords = [&blocks](const PutPiece& put) { return writeSRecordFile(blocks, put); };

    // The S-record file is written as a draft beside its name and gets that
    // name only once the image has its new bytes (or none were asked for):
    // at no moment does it stand for an image that did not get them.
    StagedReplacement staged;
    const auto stageSRecords = [&]() -> CreateOutcome {
        CreateOutcome created;
        // An early look that saves writing a draft in vain. The EEXIST is filled in by hand, so a
        // taken name is reported just like a failed system call.
        if (!replaceSRecord && nameTaken(sRecordPath)) {
            created.result = CreateResult::CreateFailed;
            created.error = FileError{EEXIST, systemErrorText(EEXIST)};
            return created;
        }
        created = stageReplacement(sRecordPath, sRecords, staged);
        // By now the draft exists on disk, so a step failed by the hook has to discard it here
        // before reporting EIO as a write failure.
        if (created.result == CreateResult::Written && !image.passStep(WriteStep::SRecordWritten)) {
            discardReplacement(staged);
            created.result = CreateResult::WriteFailed;
            created.error = FileError{EIO, systemErrorText(EIO)};
        }
        return created;
    };
    // Gives the draft its name; a name taken since it was looked at is not
    // replaced without `replaceSRecord`.
    FileError placeError;
    const auto placeSRecords = [&] {
        // The names are copied out before staged is cleared. From then on the draft belongs to
        // publishDraft, and a later discardReplacement(staged) no longer holds its names.
        Draft draft{-1, staged.tempPath, staged.targetPath, staged.folder};
        staged = StagedReplacement{};
        const bool placed = publishDraft(draft, replaceSRecord, placeError, updateImage);
        if (placed)
            image.passStep(WriteStep::SRecordPlaced);
        return placed;
    };

    // Here the image serves only for its path and its step hook; it is not opened, so a change in
    // it goes unnoticed.
    if (!updateImage) {
        const CreateOutcome created = stageSRecords();
        if (created.result == CreateResult::CreateFailed)
            return failure(out, FlashResult::SRecordCreateFailed, created.error);
        if (created.result == CreateResult::WriteFailed)
            return failure(out, FlashResult::SRecordWriteFailed, created.error);
        // If another program creates the name after nameTaken() found it free, placing fails with
        // EEXIST and is reported as SRecordCreateFailed, the same as a name taken from the start.
        // Any other errnum becomes SRecordWriteFailed.
        if (!placeSRecords())
            return failure(
                out, placeError.errnum == EEXIST ? FlashResult::SRecordCreateFailed : FlashResult::SRecordWriteFailed,
                placeError);
        return out;
    }

    // The S-record draft is made once the image has passed every check, while
    // its lock is held, and before the new image is written; it is placed
    // right after the new image took the image's name.
    CreateOutcome created;
    bool placed = false;
    // The first callback can only answer yes or no, so the reason for a refusal is left in created
    // for the Cancelled case below. If writePatches fails before reaching it, created and staged
    // keep their initial values.
    const ImageStatus written = image.writePatches(
        patches,
        [&] {
            created = stageSRecords();
            return created.result == CreateResult::Written;
        },
        [&] { placed = placeSRecords(); });
    out.imageSize = written.fileSize;
    if (written.ok()) {
        // The image is already replaced at this point and is not rolled back; the outcome says
        // that only the S-record file lacks its name.
        if (!placed)
            return failure(out, FlashResult::SRecordPlaceFailed, placeError);
        return out;
    }
    // The S-record file must not stand for an image that did not get it.
    discardReplacement(staged);
    // patchIndex is 0 unless the error concerns a block, so other failures also record the first
    // patch here; only the ImagePastEnd and ImageWriteFailed messages use it. With no patches, 0 <
    // 0 is false and the fields stay zero.
    if (written.patchIndex < patches.size()) {
        out.patchIndex = written.patchIndex;
        out.patchOffset = patches[written.patchIndex].offset;
        out.patchLength = static_cast<std::uint64_t>(patches[written.patchIndex].bytes.size());
    }
    switch (written.error) {
    // Not reached, since written.ok() returned above; it keeps the switch complete.
    case ImageError::None: return out;
    case ImageError::OpenFailed:
    // A failed read is reported as an open failure too, so the window shows the system's text
    // alone for both.
    case ImageError::ReadFailed: return failure(out, FlashResult::ImageOpenFailed, written.file);
    case ImageError::Changed: out.result = FlashResult::ImageNotAsRead; return out;
    case ImageError::Busy: out.result = FlashResult::ImageBusy; return out;
    case ImageError::PastEnd: out.result = FlashResult::ImagePastEnd; return out;
    case ImageError::HasLinks:
        out.result = FlashResult::ImageHasLinks;
        out.imageLinks = written.links;
        return out;
    case ImageError::Cancelled:
        // The only step that can refuse is stageSRecords, so created tells whether the draft could
        // not be created or could not be written.
        return failure(out,
                       created.result == CreateResult::CreateFailed ? FlashResult::SRecordCreateFailed
                                                                    : FlashResult::SRecordWriteFailed,
                       created.error);
    case ImageError::StageFailed: return failure(out, FlashResult::ImageStageFailed, written.file);
    case ImageError::WriteFailed:
        // Decides which of the two ImageWriteFailed texts message() picks.
        out.imageRestored = written.restored;
        return failure(out, FlashResult::ImageWriteFailed, written.file);
    }
    return out;
}

} // namespace orvane
