/*
 * Logs each box before picking its answer, so texts() gives the messages in the order shown, until
 * clear().
 */
#include "support/ScriptedMessages.h"

#include <QStringList>

namespace orvane::test {

MsgAnswer ScriptedMessages::show(QWidget*, const QString& text, const QString& caption, MsgIcon icon,
                                 MsgButtons buttons)
{
    shown_.push_back(Shown{text, caption, icon, buttons});
    // A box with only Ok uses up no scripted answer: with one Yes queued, a notice then a question
    // return Ok, then Yes.
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    if (answers_.empty())
        return MsgAnswer::No;
    const MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

} // namespace orvane::test
