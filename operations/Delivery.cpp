#include "operations/Delivery.h"

namespace orvane::ops {

DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request)
{
    DeliveryOutcome out;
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
