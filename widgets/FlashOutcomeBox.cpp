#include "widgets/FlashOutcomeBox.h"

#include "widgets/MessageService.h"

namespace orvane {

bool showFlashOutcome(QWidget* parent, const FlashOutcome& outcome)
{
    if (outcome.ok())
        return true;
    if (outcome.isSystemText())
        showErrorText(parent, outcome.russianMessage());
    else
        showNotice(parent, outcome.russianMessage(), QStringLiteral("Ошибка"), MsgIcon::Error);
    return false;
}

} // namespace orvane
