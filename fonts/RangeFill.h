#pragma once

#include "fonts/GlyphRendering.h"

#include <cstdint>
#include <functional>

namespace orvane {

struct RangeFillResult {
    int stored = 0;         // codes that had a row and got a picture
    int skipped = 0;        // codes without a row
    bool cancelled = false; // the progress callback said stop: the list is as it was
    int lastRow = -1;       // the row of the last code stored, which the window shows; -1 for none
};

// Told after each code how many of `total` are done; returns false to stop.
using FillProgress = std::function<bool(std::uint32_t done, std::uint32_t total)>;

// Redraws the codes `fromCode` to `toCode`: code fromCode + k gets the
// Windows-1251 character startSimbol + k (modulo 256), drawn `simbolHeight`
// high with `options` and stored into the row of that code. Codes without a
// row are passed over. Every stored row is posted on its own; the result names
// the row of the last code stored. Nothing is done
// when fromCode > toCode. The codes may run over all 65,536 codes of a big
// variant; the dialog gives 8-bit ones. When `progress` says stop, the rows
// stored so far are put back and the fill's step is forgotten (when the fill
// is a step of its own rather than part of a caller's step, which keeps them).
RangeFillResult FillRange(CharacterList& list, std::uint16_t fromCode, std::uint16_t toCode, std::uint8_t startSimbol,
                          std::int32_t simbolHeight, const RenderOptions& options, const FillProgress& progress = {});

} // namespace orvane
