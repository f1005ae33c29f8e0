// The string editor's PO and CSV files: the rows sent out for translation and
// translations taken back, through the same checks as orvane-tool's
// export-strings and import-strings.
#include "string_editor/StringEditorWindow.h"

#include "operations/ExportTranslations.h"
#include "operations/ImportTranslations.h"
#include "operations/ReadStrings.h"
#include "widgets/MessageService.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace orvane {

namespace {

// A free function has no tr(), so the class name is passed by hand as the translation context. The
// text is looked up at each call, not once at program start, when no translator would be installed
// yet.
QString exportCaption() { return QCoreApplication::translate("orvane::StringEditorWindow", "Экспорт PO"); }

QString importCaption() { return QCoreApplication::translate("orvane::StringEditorWindow", "Импорт PO"); }

// The message, then one line per offending entry.
QString refusalText(const ops::Outcome& out)
{
    QString text = out.message.text();
    // Each detail brings its own leading line break, so an outcome without details gives the bare
    // message with no empty line after it.
    for (const QString& line : out.details)
        text += QLatin1Char('\n') + line;
    return text;
}

} // namespace

// The "PO/CSV" button beside "Прочесть" and its menu.
void StringEditorWindow::createTransferControls()
{
    transferButton = new QToolButton(this);
    transferButton->setObjectName(QStringLiteral("PoCsvButton"));
    transferButton->setText(QStringLiteral("PO/CSV"));
    transferButton->setToolTip(tr("Обмен строками с программами переводчиков (PO или CSV)"));
    // The button has no click handler of its own: pressing it opens the menu at once.
    transferButton->setPopupMode(QToolButton::InstantPopup);
    transferButton->setFocusPolicy(Qt::NoFocus);
    // QToolButton::setMenu() does not take ownership, so the menu is made a child of the button
    // and goes away with it.
    auto* menu = new QMenu(transferButton);
    menu->setObjectName(QStringLiteral("PoCsvMenu"));
    exportPoAction = menu->addAction(tr("Экспорт PO…"));
    exportPoAction->setObjectName(QStringLiteral("ExportPoAction"));
    importPoAction = menu->addAction(tr("Импорт PO…"));
    importPoAction->setObjectName(QStringLiteral("ImportPoAction"));
    menu->addSeparator();
    // The earlier form: one entry per row, bound to its offset, so it does not
    // carry to another build; for a text translated differently in two rows.
    offsetContextsAction = menu->addAction(tr("Экспорт PO: запись на каждое смещение (msgctxt)"));
    offsetContextsAction->setObjectName(QStringLiteral("OffsetContextsAction"));
    // No handler is connected to this entry. Its check mark is simply kept by the action and read
    // when the next export builds its request.
    offsetContextsAction->setCheckable(true);
    transferButton->setMenu(menu);

    exportDialog.defaultExt = QStringLiteral("po");
    exportDialog.filter = tr("Файлы PO (*.po)|*.po|Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*.*");
    // The index counts from 1, so this starts the dialog on the PO entry, in line with the default
    // extension.
    exportDialog.filterIndex = 1;

    connect(exportPoAction, &QAction::triggered, this, &StringEditorWindow::chooseAndExportTranslations);
    connect(importPoAction, &QAction::triggered, this, &StringEditorWindow::chooseAndImportTranslations);
}

void StringEditorWindow::chooseAndExportTranslations()
{
    statusLine->clearMessage();
    // Without strings in the session there is nothing to export, so the user gets the reason
    // before any file dialog opens.
    if (const ops::Outcome none = ops::requireStrings(session); !none.done()) {
        showNotice(this, none.message.text(), exportCaption(), MsgIcon::Warning);
        return;
    }
    // The image path comes from the session, not from the window's field, because the field may
    // have been changed since the strings were read. The same list goes to the dialog and to the
    // request.
    const QStringList inputs{session.LoadedImage.path(), settings().TranslationTablePath};
    const QString path = exportDialog.execute(this, inputs);
    // An empty path means that no file was chosen. The status line stays cleared and no box
    // appears.
    if (path.isEmpty())
        return;
    ops::ExportTranslationsRequest request;
    request.path = path;
    request.inputs = inputs;
    request.generator = QStringLiteral("orvane");
    request.offsetContexts = offsetContextsAction->isChecked();
    const ops::ExportTranslationsOutcome out = ops::exportTranslations(session, request);
    if (!out.done()) {
        statusLine->showRefused(out.message.text());
        showNotice(this, out.message.text(), exportCaption(), MsgIcon::Error);
        return;
    }
    statusLine->showExported(path, QFileInfo(path).size());
    // Notes accompany an export that succeeded. Each one gets its own box, shown one after the
    // other, whereas the import gathers its notes into a single report.
    for (const Message& note : out.notes)
        showNotice(this, note.text(), exportCaption(), MsgIcon::Warning);
}

void StringEditorWindow::chooseAndImportTranslations()
{
    statusLine->clearMessage();
    if (const ops::Outcome none = ops::requireStrings(session); !none.done()) {
        showNotice(this, none.message.text(), importCaption(), MsgIcon::Warning);
        return;
    }
    // When the hook is set, its answer stands in for the dialog, and an empty answer counts as
    // cancelling in both cases. This filter is in Qt's own ";;" form, unlike the "|" form that
    // exportDialog takes.
    const QString path = chooseImportFile ? chooseImportFile()
                                          : QFileDialog::getOpenFileName(this, importCaption(), QString(),
                                                                         tr("Файлы PO и CSV (*.po *.csv);;"
                                                                            "Все файлы (*)"));
    if (path.isEmpty())
        return;
    const ops::ImportTranslationsOutcome out = ops::importTranslations(session, {path, std::nullopt, {}});
    if (out.cancelled())
        statusLine->showNote(tr("Импорт отменён: %1").arg(out.message.text()));
    else if (!out.done())
        statusLine->showNote(tr("Не импортировано: %1").arg(out.message.text()));
    else
        statusLine->showNote(out.message.text());
    // An import that is not done gets a box as well as its status line, because only the box has
    // room for the offending entries. Nothing below runs for it.
    if (!out.done()) {
        showNotice(this, refusalText(out), importCaption(), MsgIcon::Error);
        return;
    }
    // The report starts with the outcome's message and grows by one section for each list that is
    // not empty, so an import without remarks stays short.
    QString report = out.message.text();
    if (!out.fuzzyNote.isEmpty())
        report += QLatin1Char('\n') + out.fuzzyNote.text();
    // The import changes the list in the session, not the firmware. The reminder about the write
    // button is left out when no row changed, for example when the file holds only translations
    // already in place.
    if (out.changed > 0)
        report += tr("\nВ прошивку строки попадут кнопкой «Создать SREC-файл».");
    if (!out.notes.empty()) {
        QStringList notes;
        for (const Message& note : out.notes)
            notes.append(note.text());
        report += tr("\n\nЗамечания:\n") + notes.join(QLatin1Char('\n'));
    }
    if (!out.unmatched.isEmpty())
        report += tr("\n\nЗаписи, текста которых нет ни в одной строке:\n") + out.unmatched.join(QLatin1Char('\n'));
    if (!out.changedInBuild.isEmpty())
        report += tr("\n\nСтроки, изменившиеся в этой прошивке (оставлены как есть):\n") +
                  out.changedInBuild.join(QLatin1Char('\n'));
    if (!out.conflicting.isEmpty())
        report += tr("\n\nСтроки, которые файл переводит по-разному (оставлены как есть):\n") +
                  out.conflicting.join(QLatin1Char('\n'));
    if (!out.translatedBefore.isEmpty())
        report += tr("\n\nСтроки, в которых этот перевод уже стоит:\n") + out.translatedBefore.join(QLatin1Char('\n'));
    // Only these four lists turn the icon into a warning. Rows that already had the translation
    // and the fuzzy note do not: a file with two such rows and nothing else still reports as
    // information, while one unmatched entry makes it a warning.
    const bool clean =
        out.notes.empty() && out.unmatched.isEmpty() && out.changedInBuild.isEmpty() && out.conflicting.isEmpty();
    showNotice(this, report, importCaption(), clean ? MsgIcon::Information : MsgIcon::Warning);
}

} // namespace orvane
