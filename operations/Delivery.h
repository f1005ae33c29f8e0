#pragma once

#include "image/FirmwareImage.h"
#include "image/FlashOutput.h"
#include "operations/Outcome.h"

#include <QString>
#include <QStringList>

#include <vector>

// The last step of every write: a writer's patches into the firmware image
// (when asked) and as an S-record file, with nothing half-done. Shared by the
// font and the string writers of the windows and the tool.
namespace orvane::ops {

struct DeliveryRequest {
    QString sRecordPath;
    bool updateImage = true;
    bool replaceSRecord = false; // the tool's --force; the windows never replace
    // The files read for this write besides the image (a translation table, a
    // file imported): the S-record file may be none of them, nor the image.
    QStringList inputs{};
};

struct DeliveryOutcome : Outcome {
    FlashOutcome flash; // how the delivery ended, for the windows' box
};

// Refused, with nothing written, when the S-record file is the image or one
// of the inputs (through any link), whatever replaceSRecord says.
DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request);

} // namespace orvane::ops
