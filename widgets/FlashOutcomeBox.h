#pragma once

#include "image/FlashOutput.h"

#include <QWidget>

namespace orvane {

// Tells the user how a delivery into the image and the S-record file ended:
// nothing when it went through; a failure the system named in an error box
// without caption, as the writers have always shown it; our own refusals with
// caption "Ошибка". Returns whether the delivery went through.
bool showFlashOutcome(QWidget* parent, const FlashOutcome& outcome);
// The same for a write refused before the delivery began (`refusedBefore` not
// empty: its output was an input, its block covered another's), which the
// delivery's outcome cannot tell.
bool showFlashOutcome(QWidget* parent, const FlashOutcome& outcome, const Message& refusedBefore);

} // namespace orvane
