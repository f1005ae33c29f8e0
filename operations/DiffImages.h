#pragma once

#include "operations/MapImage.h"
#include "survey/ImageDiff.h"

#include <QImage>
#include <QString>

// "Сравнить с…" and `orvane-tool diff`: what changed between two images.
namespace orvane::ops {

struct DiffImagesRequest : SurveyRequest {
    QString pathA; // the image the window has open; the tool's first argument
    QString pathB;
};

struct DiffImagesOutcome : Outcome {
    ImageDiff diff; // when done; done also when the images differ
};

DiffImagesOutcome diffImages(const DiffImagesRequest& request);

// The changed glyphs of one variant of a diff, old beside new; a null image
// when the table does not load or the variant cannot be drawn. `leftOut`:
// how many changed glyphs the sheet does not show (it is bounded).
QImage changedGlyphs(const DiffImagesRequest& request, const VariantDiff& variant, std::int64_t* leftOut = nullptr);

} // namespace orvane::ops
