#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace orvane {

// The main window asks before it does anything it thinks drastic (closing,
// reducing a character): the question, then four times again whether the user
// is sure, and when every answer was yes it says twice what it thinks of that.
class InsistentQuestion {
    Q_DECLARE_TR_FUNCTIONS(orvane::InsistentQuestion)
public:
    static bool ask(QWidget* parent, const QString& question);
};

} // namespace orvane
