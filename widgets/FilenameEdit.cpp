#include "widgets/FilenameEdit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>

namespace orvane {

QStringList qtFiltersFromWindows(const QString& windowsFilter)
{
    QStringList out;
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        // Qt takes the patterns from the last parentheses of an entry: a name
        // that shows its own gets them in their place.
        static const QRegularExpression shown(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
        QString name = parts[i];
        name.remove(shown);
        out << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

FilenameEdit::FilenameEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("…"));
    // The folder icon comes from the icon theme, whose look-up takes longer
    // than building the rest of the main window: the button shows its "…"
    // until it has been painted once and takes the icon right after, so that
    // the window is on the screen first.
    button_->installEventFilter(this);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolTip(tr("Выбрать файл"));
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, &FilenameEdit::browse);
}

bool FilenameEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::Paint && !iconAsked_) {
        iconAsked_ = true;
        button_->removeEventFilter(this);
        QTimer::singleShot(
            0, button_, [button = button_] { button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    }
    return QWidget::eventFilter(watched, event);
}

void FilenameEdit::browse()
{
    QString chosen;
    if (chooseFile) {
        chosen = chooseFile(fileName());
    } else {
        QFileDialog dialog(window());
        dialog.setFileMode(mustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = qtFiltersFromWindows(filter_);
        dialog.setNameFilters(filters);
        if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
            dialog.selectNameFilter(filters[filterIndex_ - 1]);
        const QFileInfo current(fileName());
        if (!fileName().isEmpty()) {
            dialog.setDirectory(current.absolutePath());
            dialog.selectFile(current.fileName());
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    takeFile(chosen);
}

void FilenameEdit::takeFile(const QString& path)
{
    bool accept = !path.isEmpty();
    QString name = accept ? path : fileName();
    if (afterDialog)
        afterDialog(name, accept);
    if (accept)
        setFileName(name);
}

} // namespace orvane
