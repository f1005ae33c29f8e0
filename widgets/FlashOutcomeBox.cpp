/*
 * Turns the result of an action into a message box when there is something to report, and into a
 * yes or no for the caller. The longer overload adds a refusal noted earlier, then relies on the
 * shorter one.
 */
#include "widgets/FlashOutcomeBox.h"

#include "widgets/MessageService.h"

#include <QCoreApplication>

namespace orvane {

bool showFlashOutcome(QWidget* parent, const FlashOutcome& outcome)
{
    if (outcome.ok())
        return true;
    // System text goes through its own error box; other messages get a titled notice.
    if (outcome.isSystemText())
        showErrorText(parent, outcome.uiMessage());
    else
        showNotice(parent, outcome.uiMessage(), QCoreApplication::translate("orvane::FlashOutcomeBox", "Ошибка"),
                   MsgIcon::Error);
    return false;
}

bool showFlashOutcome(QWidget* parent, const FlashOutcome& outcome, const Message& refusedBefore)
{
    // A failed outcome takes precedence over the earlier refusal, so just one box is shown. A good
    // outcome with a refusal still answers false.
    if (!outcome.ok() || refusedBefore.isEmpty())
        return showFlashOutcome(parent, outcome);
    showNotice(parent, refusedBefore.text(), QCoreApplication::translate("orvane::FlashOutcomeBox", "Ошибка"),
               MsgIcon::Error);
    return false;
}

} // namespace orvane
