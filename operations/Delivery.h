#pragma once

#include "image/FirmwareImage.h"
#include "image/FlashOutput.h"
#include "operations/Outcome.h"

#include <QString>

#include <vector>

// The last step of every write: a writer's patches into the firmware image
// (when asked) and as an S-record file, with nothing half-done. Shared by the
// font and the string writers of the windows and the tool.
namespace orvane::ops {

struct DeliveryRequest {
    QString sRecordPath;
    bool updateImage = true;
    bool replaceSRecord = false; // the tool's --force; the windows never replace
};

struct DeliveryOutcome : Outcome {
    FlashOutcome flash; // how the delivery ended, for the windows' box
};

DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request);

} // namespace orvane::ops
