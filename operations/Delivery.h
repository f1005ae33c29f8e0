#pragma once

#include "image/FirmwareImage.h"
#include "image/FlashOutput.h"
#include "operations/Outcome.h"

#include <QString>
#include <QStringList>

#include <optional>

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

// The refusal of a write into `image` while the front end names another file
// (`named`) that could be written: what was read describes that image only.
// None when `named` names the image (FirmwareImage::isNamedBy), when the image
// is not to be changed, when nothing was read yet, or when `named` cannot be
// opened (the delivery then says why, in the system's words).
std::optional<Message> otherImageNamed(const FirmwareImage& image, const QString& named, bool updateImage);

// The image a write goes to when the front end names `named`: the session's
// `read` when it names that file, else `other` (an image of that name that
// knows nothing read). The session's image is kept either way.
FirmwareImage& imageToWrite(FirmwareImage& read, const QString& named, FirmwareImage& other);

// Refused, with nothing written, when the S-record file is the image or one
// of the inputs (through any link), whatever replaceSRecord says.
DeliveryOutcome deliverPatches(FirmwareImage& image, const std::vector<Patch>& patches, const DeliveryRequest& request);

} // namespace orvane::ops
