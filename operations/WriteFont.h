#pragma once

#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "fonts/FontWriter.h"
#include "fonts/StoredPicture.h"
#include "image/FirmwareImage.h"
#include "operations/Delivery.h"
#include "operations/Outcome.h"
#include "operations/WriteGuard.h"

#include <vector>

// "Создать SREC-файл": the loaded variant's rows laid out into its glyph block
// (and, for a proportional variant, a fresh character table), then delivered
// into the image and an S-record file. The check gives the verdict the write
// would reach without writing, so that what the window's size meter says and
// what the write does cannot part.
namespace orvane::ops {

enum class FontWriteRefusal {
    None,
    NoVariant,  // no variant has been read: nothing to write, and nothing said
    ZeroWidth,  // a fixed-width variant of width 0: its glyphs hold no byte
    ZeroHeight, // a variant of height 0: no glyph has a pixel
    Layout,     // the layout refused the rows: `layout.status` says why
    Guard,      // a block would cover what the variant does not own, or the output is an input
    Delivery,   // the layout went through; the image or the S-record file did not
};

// What the write would do with these rows, nothing written.
struct FontWriteCheck : Outcome {
    FontWriteRefusal refusal = FontWriteRefusal::None;
    // The layout's status and numbers (T, A, the kept character…); it holds
    // no bytes.
    FontLayout layout;
    // The size check's numbers, also for a list the layout refuses early.
    FontSize size;

    // Refused only because the rows take more room than the variant has.
    bool tooLarge() const { return refusal == FontWriteRefusal::Layout && layout.status == FontLayoutStatus::TooLarge; }
};

FontWriteCheck checkFontWrite(const FontEntry& entry, const GlyphTableHeader& header,
                              const std::vector<CharRecord>& rows);

struct FontWriteOutcome : DeliveryOutcome {
    FontWriteRefusal refusal = FontWriteRefusal::None;
    FontLayout layout; // with its bytes when it went through
};

// Every check of checkFontWrite, then the layout (the rows with pictures of
// their own decoded by `pictures`; the tool's rows hold none and pass
// nullptr), then the delivery of its patches into `image` as `request` says.
// With `guard`, the blocks laid out are checked against the image's map and
// the S-record file against the inputs before anything is delivered
// (operations/WriteGuard).
FontWriteOutcome writeFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                           FirmwareImage& image, const DeliveryRequest& request,
                           OwnPictureGlyph pictures = ownPictureGlyph, const FontWriteGuard* guard = nullptr);

} // namespace orvane::ops
