#pragma once

#include "widgets/MessageService.h"

#include <QString>

#include <deque>
#include <vector>

namespace orvane::test {

// Answers message boxes from a script and records every box shown. Questions
// with no scripted answer are answered No, so a test never hangs on a box.
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        MsgIcon icon;
        MsgButtons buttons;
    };

    ScriptedMessages() { setMessageService(this); }
    ~ScriptedMessages() override { setMessageService(nullptr); }

    void answer(MsgAnswer a) { answers_.push_back(a); }
    void answerYes(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            answers_.push_back(MsgAnswer::Yes);
    }

    MsgAnswer show(QWidget*, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;

    const std::vector<Shown>& shown() const { return shown_; }
    void clear()
    {
        shown_.clear();
        answers_.clear();
    }
    QStringList texts() const;

private:
    std::deque<MsgAnswer> answers_;
    std::vector<Shown> shown_;
};

} // namespace orvane::test
