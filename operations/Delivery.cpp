/*
 * Settles which image a write may go to, then delivers the patches to it. A front end can ask for
 * a refusal and pick the image first; the delivery itself checks the paths, writes, and lists the
 * written files on success.
 */
#include "operations/Delivery.h"

#include "operations/WriteGuard.h"

namespace orvane::ops {

std::optional<Message> otherImageNamed(const FirmwareImage& image, const QString& named, bool updateImage)
{
    // The trial open comes last, on a temporary image, so `image` keeps its state and the disk is
    // left alone when an earlier test decides.
    if (!updateImage || !image.isOpen() || image.isNamedBy(named) || !FirmwareImage(named).open().ok())
        return std::nullopt;
    return Message("orvane::ops::Delivery",
                   QT_TRANSLATE_NOOP("orvane::ops::Delivery",
                                     "Файл прошивки %1 не тот, что был прочтён (%2): запись в него отменена. "
                                     "Укажите прочтённый файл или прочтите этот"))
        .arg(named)
        .arg(image.path());
}

FirmwareImage& imageToWrite(FirmwareImage& read, const QString& named, FirmwareImage& other)
{
    return read.isOpen() && read.isNamedBy(named) ? read : other;
}

DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request)
{
    DeliveryOutcome out;
    QStringList inputs = request.inputs;
    // The image counts as an input even when it is not to be updated.
    inputs.prepend(image.path());
    if (Outcome same = checkOutputsAreNotInputs({request.sRecordPath}, inputs); !same.done()) {
        static_cast<Outcome&>(out) = std::move(same);
        return out;
    }
    out.flash = writeFlashOutput(request.updateImage, image, patches, request.sRecordPath, request.replaceSRecord);
    if (!out.flash.ok()) {
        out.status = OutcomeStatus::Refused;
        out.message = out.flash.message();
        return out;
    }
    // Reached after a successful write, so a refusal leaves this list empty.
    out.written.append(request.sRecordPath);
    if (request.updateImage) {
        out.written.append(image.path());
        out.imageUpdated = true;
    }
    return out;
}

} // namespace orvane::ops
