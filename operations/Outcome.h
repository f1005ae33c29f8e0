#pragma once

#include "base/Message.h"

#include <QString>
#include <QStringList>

#include <vector>

// What every user action returns, to the window that shows it in a box and the
// tool that prints it. One type for every action: done, refused or cancelled,
// the files written, the notes, and the message with its arguments.
namespace orvane::ops {

using orvane::Message;

enum class OutcomeStatus {
    Done,      // the action went through
    Refused,   // it could not be done; every file is as it was
    Cancelled, // the person asked declined; nothing changed
};

struct Outcome {
    OutcomeStatus status = OutcomeStatus::Done;
    Message message;            // what was done, or why not
    QStringList details;        // one line per offending item, after the message
    std::vector<Message> notes; // what the person should know though the action went through
    QStringList written;        // the files written, in the order they were written
    bool imageUpdated = false;  // the firmware image is among them

    bool done() const { return status == OutcomeStatus::Done; }
    bool refused() const { return status == OutcomeStatus::Refused; }
    bool cancelled() const { return status == OutcomeStatus::Cancelled; }

    static Outcome doneWith(Message message);
    static Outcome refusedWith(Message message, QStringList details = {});
    static Outcome cancelledWith(Message message);

    // The message, then the notes, one per line, in the UI's language.
    QString text() const;
};

} // namespace orvane::ops
