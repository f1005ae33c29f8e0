#include "string_editor/UnwrittenStrings.h"

#include "widgets/MessageService.h"

namespace orvane {

bool mayDropUnwrittenStrings(QWidget* parent, const StringList& list)
{
    return !list.hasUnwrittenEdits() || askQuestion(parent, kDropUnwrittenQuestion);
}

} // namespace orvane
