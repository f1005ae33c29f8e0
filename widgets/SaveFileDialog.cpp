/*
 * Gets a path for a new file and turns down names that are inputs or already taken. execute()
 * either asks `choose` or builds a dialog with makeDialog() and runs it; the dialog's accept()
 * does the checks while it is still open. An empty path stands for no choice all the way through,
 * and the checks let it pass.
 */
#include "widgets/SaveFileDialog.h"

#include "base/FileIdentity.h"
#include "widgets/FilenameEdit.h"
#include "widgets/MessageService.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

// With "hex" as the extension "font" becomes "font.hex", while "font.txt" stays. An empty name
// stays empty, as it means that nothing was chosen.
QString withDefaultExt(QString name, const QString& defaultExt)
{
    if (!name.isEmpty() && !defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultExt;
    return name;
}

} // namespace

NewFileDialog::NewFileDialog(QWidget* parent, const QString& defaultExt) : QFileDialog(parent), defaultExt_(defaultExt)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // accept() refuses a taken name itself, so Qt's question about replacing would be out of
    // place.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setOption(QFileDialog::DontUseNativeDialog, true);
    setDefaultSuffix(defaultExt);
}

QString NewFileDialog::chosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : withDefaultExt(files.first(), defaultExt_);
}

bool refuseInputAsOutput(QWidget* parent, const QString& path, const QStringList& inputs)
{
    const std::optional<OutputIsInput> match =
        path.isEmpty() ? std::nullopt : outputAmongInputs(QStringList{path}, inputs);
    if (!match)
        return false;
    showNotice(
        parent,
        outputIsInputMessage({QDir::toNativeSeparators(match->output), QDir::toNativeSeparators(match->input)}).text(),
        NewFileDialog::tr("Ошибка"), MsgIcon::Warning);
    return true;
}

void NewFileDialog::accept()
{
    // Checked with its extension added, so that the name tested is the one execute() returns.
    const QString path = chosenPath();
    // Before the taken name: the person learns which input it would have been.
    if (refuseInputAsOutput(this, path, inputs_))
        return;
    // A folder is the dialog's own business (it opens it); only a taken file name is refused.
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFileInfo(path).isDir()) {
        showNotice(this,
                   tr("Файл «%1» уже существует. Файл создаётся только новым: выберите другое имя.")
                       .arg(QDir::toNativeSeparators(path)),
                   tr("Ошибка"), MsgIcon::Warning);
        return;
    }
    QFileDialog::accept();
}

std::unique_ptr<NewFileDialog> SaveFileDialog::makeDialog(QWidget* parent, const QStringList& inputs) const
{
    auto dialog = std::make_unique<NewFileDialog>(parent, defaultExt);
    dialog->setInputs(inputs);
    const QStringList filters = qtFiltersFromWindows(filter);
    dialog->setNameFilters(filters);
    // The index counts from 1: 2 picks filters[1]. One out of range leaves the dialog's own
    // choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog->selectNameFilter(filters[filterIndex - 1]);
    return dialog;
}

QString SaveFileDialog::execute(QWidget* parent, const QStringList& inputs) const
{
    // No accept() runs on this way, so the input check is called directly.
    if (choose) {
        const QString path = withDefaultExt(choose(), defaultExt);
        return refuseInputAsOutput(parent, path, inputs) ? QString() : path;
    }
    const std::unique_ptr<NewFileDialog> dialog = makeDialog(parent, inputs);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->chosenPath();
}

} // namespace orvane
