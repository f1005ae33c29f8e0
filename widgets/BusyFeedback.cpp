/*
 * Ties the wait cursor to an object's lifetime and holds a progress dialog back until an action
 * has proved slow. The clock starts in the constructor, but nothing fires by itself: the dialog
 * can appear only inside a call to advance(), so the action has to call it regularly.
 */
#include "widgets/BusyFeedback.h"

#include <QApplication>
#include <QCursor>

namespace orvane {

// Qt stacks override cursors, so nested objects each undo just their own.
BusyCursor::BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

DelayedProgress::DelayedProgress(QWidget* parent, QString label, int total, int delayMs)
    : parent_(parent), label_(std::move(label)), total_(total), delayMs_(delayMs)
{
    since_.start();
}

DelayedProgress::~DelayedProgress() = default;

bool DelayedProgress::advance(int done)
{
    if (!dialog_) {
        if (since_.elapsed() < delayMs_)
            return true;
        dialog_ = std::make_unique<QProgressDialog>(
            label_, QCoreApplication::translate("orvane::DelayedProgress", "Отмена"), 0, total_, parent_);
        dialog_->setObjectName(QStringLiteral("ProgressDialog"));
        dialog_->setWindowModality(Qt::WindowModal);
        // The delay has already been waited out above, so the dialog adds none of its own.
        dialog_->setMinimumDuration(0);
        // Without these two, reaching the total would reset and hide the dialog while the action
        // may still have work to do.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
        if (shown)
            shown(*dialog_);
    }
    // setValue handles the dialog's events (its button) for a modal dialog.
    dialog_->setValue(done);
    return !dialog_->wasCanceled();
}

} // namespace orvane
