#pragma once

#include "operations/Delivery.h"
#include "operations/WriteGuard.h"
#include "strings/StringSession.h"

#include <QString>

#include <cstdint>

// Writing the session's strings back: every row in its own slot of its length,
// recoded through the session's table, at the start of the last read, into the
// image (when asked) and as an S-record file.
namespace orvane::ops {

struct WriteStringsRequest {
    // The image named now: it must name the file read (otherImageNamed) for
    // the image to be changed.
    QString imagePath;
    DeliveryRequest delivery;
    // What the block must not cover: the fonts of the directory there.
    GuardedAreas areas{};
};

struct WriteStringsOutcome : DeliveryOutcome {
    std::uint32_t offset = 0; // where the block goes
    qsizetype blockBytes = 0;
    int rows = 0;
};

// Refused when the list is empty, when the block would cover the font
// directory or a font (nothing written), and as the delivery refuses. On success the rows count as written, so
// closing the window no longer asks about them.
WriteStringsOutcome writeStrings(StringSession& session, const WriteStringsRequest& request);

} // namespace orvane::ops
