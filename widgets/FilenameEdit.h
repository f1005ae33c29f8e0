#pragma once

#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace orvane {

// A file name field with a browse button. The dialog takes Windows-style filters
// ("Text|*.ext|…") and a 1-based filter index; after the dialog closes the
// after-dialog hook may change the name or refuse it.
class FilenameEdit : public QWidget {
    Q_OBJECT
public:
    explicit FilenameEdit(QWidget* parent = nullptr);

    QString fileName() const { return edit_->text(); }
    void setFileName(const QString& name) { edit_->setText(name); }

    void setFilter(const QString& windowsFilter) { filter_ = windowsFilter; }
    QString filter() const { return filter_; }
    void setFilterIndex(int oneBased) { filterIndex_ = oneBased; }
    int filterIndex() const { return filterIndex_; }
    // Only an existing file can be chosen in the dialog.
    void setMustExist(bool on) { mustExist_ = on; }

    // (name, accept): name is the chosen file, or the field's name when the
    // dialog was cancelled (accept false then). The field takes `name` when
    // accept is still true afterwards.
    std::function<void(QString& name, bool& accept)> afterDialog;

    // Takes `path` as if the dialog had chosen it (a file dropped on the
    // window): the after-dialog hook may still change or refuse it.
    void takeFile(const QString& path);

    // Opens the dialog as the browse button does (tests replace chooseFile).
    void browse();
    std::function<QString(const QString& start)> chooseFile;

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* button() const { return button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    bool iconAsked_ = false;
    QString filter_;
    int filterIndex_ = 1;
    bool mustExist_ = true;
};

// Turns "Text (*.a)|*.a|Other|*.b" into Qt's "Text (*.a)", "Other (*.b)": the
// patterns shown once, in the parentheses Qt takes them from, and "*.*" as
// "*", which here also matches a name without a dot, as it does on Windows.
QStringList qtFiltersFromWindows(const QString& windowsFilter);

} // namespace orvane
