#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvane {

// The save dialog of the writers: the files it names are created new, never
// replaced, so a name that is taken is refused here, with a message, and the
// dialog stays open for another name. Qt's own dialog is used (the system's
// would close before the name could be checked).
class NewFileDialog : public QFileDialog {
    Q_OBJECT
public:
    NewFileDialog(QWidget* parent, const QString& defaultExt);

    // The selected name with the default extension added when it has none;
    // empty when nothing is selected.
    QString chosenPath() const;

    // The files the window read for what it is about to write (the image, a
    // translation table): a name that leads to one of them is refused.
    void setInputs(const QStringList& inputs) { inputs_ = inputs; }

    void accept() override;

private:
    QString defaultExt_;
    QStringList inputs_;
};

// Shows why `path` may not be written: it is one of `inputs`. Returns whether
// it was refused.
bool refuseInputAsOutput(QWidget* parent, const QString& path, const QStringList& inputs);

// A save-file dialog described as the windows declare it: default extension,
// Windows-style filter and 1-based filter index. It never asks whether to
// replace a file: it refuses a name that exists. Tests set `choose` to answer
// without a dialog.
struct SaveFileDialog {
    QString defaultExt;
    QString filter;
    int filterIndex = 1;
    std::function<QString()> choose;

    // The dialog as execute() shows it.
    std::unique_ptr<NewFileDialog> makeDialog(QWidget* parent, const QStringList& inputs = {}) const;

    // The chosen path with the default extension added when it has none, or an
    // empty string when cancelled. A name of one of `inputs` (the files read)
    // is refused, also when `choose` gives it: the box is shown and nothing is
    // chosen.
    QString execute(QWidget* parent, const QStringList& inputs = {}) const;
};

} // namespace orvane
