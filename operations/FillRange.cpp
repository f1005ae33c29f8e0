/*
 * Runs the range fill by handing the request's fields to FillRange and copying its result into an
 * outcome, whose status stays Done unless the fill reports that it was cancelled.
 */
#include "operations/FillRange.h"

namespace orvane::ops {

FillRangeOutcome fillRange(CharacterList& list, const FillRangeRequest& request, const FillProgress& progress)
{
    const RangeFillResult result = FillRange(list, request.fromCode, request.toCode, request.startSimbol,
                                             request.simbolHeight, request.options, progress);
    FillRangeOutcome out;
    out.stored = result.stored;
    out.skipped = result.skipped;
    out.lastRow = result.lastRow;
    if (result.cancelled)
        out.status = OutcomeStatus::Cancelled;
    return out;
}

} // namespace orvane::ops
