#pragma once

#include "operations/Questions.h"
#include "strings/StringList.h"

class QWidget;

namespace orvane {

// Closing the string editor drops the list: when it holds strings applied but
// not written, the user is asked first. True when closing may go on.
bool mayDropUnwrittenStrings(QWidget* parent, const StringList& list);

// The string editor's answers to an action's questions: a question box over
// the window, where only Yes goes on.
class StringEditorQuestions : public ops::Questions {
public:
    explicit StringEditorQuestions(QWidget* parent) : parent_(parent) {}
    bool ask(ops::Question question, const Message& text) override;

private:
    QWidget* parent_;
};

} // namespace orvane
