#include "widgets/SaveFileDialog.h"

#include "widgets/FilenameEdit.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvane {

QString SaveFileDialog::execute(QWidget* parent) const
{
    QString name;
    if (choose) {
        name = choose();
    } else {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = qtFiltersFromWindows(filter);
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
        dialog.setDefaultSuffix(defaultExt);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().first();
    }
    if (!name.isEmpty() && !defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultExt;
    return name;
}

} // namespace orvane
