#include "operations/Delivery.h"

#include "operations/WriteGuard.h"

namespace orvane::ops {

DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request)
{
    DeliveryOutcome out;
    QStringList inputs = request.inputs;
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
    out.written.append(request.sRecordPath);
    if (request.updateImage) {
        out.written.append(image.path());
        out.imageUpdated = true;
    }
    return out;
}

} // namespace orvane::ops
