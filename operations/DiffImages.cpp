/*
 * Compares two images, and draws the changed glyphs of one variant in a second, separate call.
 * Both load the table afresh from the request and derive the survey options from it, so the sheet
 * should be asked for with the request that gave the diff.
 */
#include "operations/DiffImages.h"

namespace orvane::ops {

namespace {
constexpr const char* kContext = "orvane::ops::DiffImages";
} // namespace

DiffImagesOutcome diffImages(const DiffImagesRequest& request)
{
    DiffImagesOutcome out;
    std::optional<TranslationTable> table;
    if (std::optional<Message> refusal = loadSurveyTable(request.table, table)) {
        out.status = OutcomeStatus::Refused;
        out.message = std::move(*refusal);
        return out;
    }
    QString error;
    // The qualified name reaches the comparison in the outer namespace, not this function's own
    // overloadable name.
    std::optional<ImageDiff> diff =
        orvane::diffImages(request.pathA, request.pathB, surveyOptions(request, table), &error);
    if (!diff) {
        out.status = OutcomeStatus::Refused;
        // The reason names the file and what the system said.
        out.message =
            Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::DiffImages", "Не удалось сравнить прошивки: %1"))
                .arg(error);
        return out;
    }
    out.diff = std::move(*diff);
    return out;
}

QImage changedGlyphs(const DiffImagesRequest& request, const VariantDiff& variant, std::int64_t* leftOut)
{
    // Set before anything can fail: if the table does not load, a variant with 40 changes reports
    // all 40 as not shown.
    if (leftOut)
        *leftOut = variant.changeCount;
    std::optional<TranslationTable> table;
    if (loadSurveyTable(request.table, table))
        return {};
    return changedGlyphSheet(request.pathA, request.pathB, surveyOptions(request, table), variant, leftOut);
}

} // namespace orvane::ops
