#pragma once

#include "fonts/CharacterList.h"
#include "fonts/GlyphRendering.h"
#include "fonts/RangeFill.h"
#include "operations/Outcome.h"

#include <cstdint>

// The glyph editor's range fill: codes `fromCode` to `toCode` redrawn from the
// render font, code fromCode + k getting the character startSimbol + k
// (modulo 256), as one step to undo. The window keeps its progress dialog and
// hands its "Отмена" in as `progress`.
namespace orvane::ops {

struct FillRangeRequest {
    std::uint16_t fromCode = 0;
    std::uint16_t toCode = 0;
    std::uint8_t startSimbol = 0;
    std::int32_t simbolHeight = 0;
    RenderOptions options;
};

struct FillRangeOutcome : Outcome {
    int stored = 0;   // codes that had a row and got a picture
    int skipped = 0;  // codes without a row, passed over
    int lastRow = -1; // the row of the last code stored (none when cancelled)
};

// Done, or cancelled (the list as it was) when `progress` said stop.
FillRangeOutcome fillRange(CharacterList& list, const FillRangeRequest& request, const FillProgress& progress = {});

} // namespace orvane::ops
