/*
 * Puts the string editor's yes-or-no questions to the user, before closing over unwritten edits
 * and during actions; askQuestion's answer goes straight back to the caller.
 */
#include "string_editor/UnwrittenStrings.h"

#include "widgets/MessageService.h"

#include <QCoreApplication>

namespace orvane {

bool mayDropUnwrittenStrings(QWidget* parent, const StringList& list)
{
    // A list without unwritten edits ends the test here, so no box appears.
    return !list.hasUnwrittenEdits() ||
           askQuestion(parent,
                       QCoreApplication::translate("orvane::StringEditorWindow",
                                                   "Изменённые строки не записаны («Создать SREC-файл») и будут "
                                                   "потеряны. Закрыть редактор строк?"));
}

bool StringEditorQuestions::ask(ops::Question, const Message& text) { return askQuestion(parent_, text.text()); }

} // namespace orvane
