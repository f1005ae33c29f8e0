#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvane {

// The busy cursor for as long as it lives, put back on every way out.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The progress of a long action: nothing is shown until `delayMs` has passed,
// then a modal progress dialog with "Отмена". advance() answers whether to go
// on; the dialog's own events are handled there, so its button works while
// the action runs. A busy cursor is shown meanwhile.
class DelayedProgress {
public:
    DelayedProgress(QWidget* parent, QString label, int total, int delayMs = 2000);
    ~DelayedProgress();

    bool advance(int done);
    // The dialog once shown, else null.
    QProgressDialog* dialog() const { return dialog_.get(); }
    // Called once, right after the dialog is first shown (tests press its button here).
    std::function<void(QProgressDialog&)> shown;

private:
    BusyCursor cursor_;
    QWidget* parent_;
    QString label_;
    int total_;
    int delayMs_;
    QElapsedTimer since_;
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace orvane
