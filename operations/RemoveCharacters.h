#pragma once

#include "fonts/CharRecord.h"
#include "operations/Outcome.h"
#include "operations/Questions.h"

#include <QString>

#include <cstdint>
#include <vector>

// Reducing a range of characters to width 1 at once, so that a proportional
// font takes less room when it is written: what "Удалить символ" does to one
// row, done to every row of the range in one step, asked once.
namespace orvane::ops {

struct CodeRanges {
    bool ok = false;
    std::vector<std::int32_t> codes; // in the order given, each range rising
    Message error;                   // when not ok: the item not understood
};

// "0x00-0x1F,0x98": codes and ranges of codes, decimal or 0x-hex, split by
// commas; blanks around an item or a dash are allowed.
CodeRanges parseCodeRanges(const QString& text);

struct RemoveCharactersRequest {
    std::vector<CharRecord> rows; // the variant's rows, as they stand
    std::vector<std::int32_t> codes;
    std::int32_t lastCode = 0; // the variant's last code: a code past it is refused
};

struct RemoveCharactersOutcome : Outcome {
    std::vector<CharRecord> rows; // the rows with the range at width 1; when not done, as given
    int reduced = 0;              // rows of the range (each of the codes the variant has)
    std::int32_t firstBadCode = -1;
};

// Asks `questions` RemoveCharacters once; no cancels.
RemoveCharactersOutcome removeCharacters(RemoveCharactersRequest request, Questions& questions);

} // namespace orvane::ops
