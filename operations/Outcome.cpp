/*
 * Builds the outcomes for the three endings of an action and joins message and notes into the text
 * shown to the person.
 */
#include "operations/Outcome.h"

namespace orvane::ops {

Outcome Outcome::doneWith(Message message)
{
    Outcome o;
    o.message = std::move(message);
    return o;
}

Outcome Outcome::refusedWith(Message message, QStringList details)
{
    Outcome o;
    o.status = OutcomeStatus::Refused;
    o.message = std::move(message);
    o.details = std::move(details);
    return o;
}

Outcome Outcome::cancelledWith(Message message)
{
    Outcome o;
    o.status = OutcomeStatus::Cancelled;
    o.message = std::move(message);
    return o;
}

QString Outcome::text() const
{
    QStringList lines{message.text()};
    for (const Message& note : notes)
        lines.append(note.text());
    // Drops empty lines, so an outcome without a message but with one note gives just that note,
    // not a blank line before it.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvane::ops
