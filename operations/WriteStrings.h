#pragma once

#include "operations/Delivery.h"
#include "strings/StringSession.h"

#include <QString>

#include <cstdint>

// Writing the session's strings back: every row in its own slot of its length,
// recoded through the session's table, at the start of the last read, into the
// image (when asked) and as an S-record file.
namespace orvane::ops {

struct WriteStringsRequest {
    // The image to change: the one named now, which need not be the file read.
    // Another file than the session's image knows nothing read, so the
    // delivery refuses to change it.
    QString imagePath;
    DeliveryRequest delivery;
};

struct WriteStringsOutcome : DeliveryOutcome {
    std::uint32_t offset = 0; // where the block goes
    qsizetype blockBytes = 0;
    int rows = 0;
};

// Refused when the list is empty. On success the rows count as written, so
// closing the window no longer asks about them.
WriteStringsOutcome writeStrings(StringSession& session, const WriteStringsRequest& request);

} // namespace orvane::ops
