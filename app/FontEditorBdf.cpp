// The loaded variant to and from an X11 bitmap font file, and a range of
// characters reduced to width 1, through the operations orvane-tool's
// export-font and import-font (and its --remove) run: the phone codes go
// through the translation table the string editor has loaded, else through the
// one the settings name, as the tool's go through --table.
#include "app/FontEditorWindow.h"

#include "base/EditRecorder.h"
#include "base/FileAccess.h"
#include "fonts/StoredPicture.h"
#include "operations/ExportFont.h"
#include "operations/ImportFontFile.h"
#include "operations/Questions.h"
#include "operations/RemoveCharacters.h"
#include "strings/TranslationTable.h"
#include "widgets/MessageService.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QSpinBox>

namespace orvane {

namespace {

// Free functions have no tr() of their own. The context names the window class, so these texts are
// looked up among that class's translations.
QString errorCaption() { return QCoreApplication::translate("orvane::FontEditorWindow", "Ошибка"); }
QString noticeCaption() { return QCoreApplication::translate("orvane::FontEditorWindow", "Сообщение"); }

// The condition every operation here begins with: a list that is open but empty counts as not
// loaded.
bool variantLoaded(const CharacterList& list) { return list.isOpen() && list.recordCount() > 0; }

// The first lines of a list of problems, enough for a box.
QString firstLines(const QStringList& lines)
{
    // Of 13 lines the first 10 are shown and an ellipsis line follows; exactly 10 are shown
    // without it.
    constexpr int kShown = 10;
    QString text = lines.mid(0, kShown).join(QLatin1Char('\n'));
    if (lines.size() > kShown)
        text += QStringLiteral("\n…");
    return text;
}

// The operations' questions, put in the window's question box.
class BoxQuestions : public ops::Questions {
public:
    explicit BoxQuestions(QWidget* window) : window_(window) {}
    // The kind of question is not used: whatever an operation asks is put with its own text, and
    // the answer goes straight back to the operation, which waits for it.
    bool ask(ops::Question, const ops::Message& text) override { return askQuestion(window_, text.text()); }

private:
    QWidget* window_;
};

// The rows shift as the tool's --shift-y moves them: at most this far.
constexpr int kMaxShift = 4096;

} // namespace

// Needs the pop-up menu and its "Удалить символ" entry to exist already. The two questions to the
// user, chooseBdfToImport and askCodeRange, are kept as replaceable functions, and the defaults
// set here open dialogs.
void FontEditorWindow::createBdfActions()
{
    importBdfAction = new QAction(tr("Импорт BDF…"), this);
    importBdfAction->setObjectName(QStringLiteral("N7"));
    exportBdfAction = new QAction(tr("Экспорт BDF…"), this);
    exportBdfAction->setObjectName(QStringLiteral("N8"));
    removeCharactersAction = new QAction(tr("Удалить символы…"), this);
    removeCharactersAction->setObjectName(QStringLiteral("N9"));
    // Beside the one "Удалить символ", after it.
    const QList<QAction*> items = gridMenu->actions();
    // Position 0 for "Удалить символ" gives 1, and the new entry goes in before the item now at 1.
    // If the entry is not in the menu, -1 + 1 = 0 selects the null pointer, and a null position
    // appends. The same happens when the entry is the last one, as value() past the end gives
    // null.
    const qsizetype afterRemoval = items.indexOf(removeCharacterAction) + 1;
    gridMenu->insertAction(afterRemoval > 0 ? items.value(afterRemoval) : nullptr, removeCharactersAction);
    gridMenu->addAction(importBdfAction);
    gridMenu->addAction(exportBdfAction);

    bdfDialog.defaultExt = QStringLiteral("bdf");
    bdfDialog.filter = tr("Все файлы (*.*)|*.*|Шрифты BDF (*.bdf)|*.bdf");
    bdfDialog.filterIndex = 2;
    // An empty path stands for cancelled, whichever of the two dialogs was dismissed; the caller
    // then does nothing.
    chooseBdfToImport = [this]() -> BdfImportChoice {
        const QString path = QFileDialog::getOpenFileName(this, tr("Импорт BDF"), QString(),
                                                          tr("Шрифты BDF и PCF (*.bdf *.pcf *.bdf.gz *.pcf.gz);;"
                                                             "Все файлы (*)"));
        if (path.isEmpty())
            return {};
        // The optional tells a cancelled dialog from a shift of 0, which is a valid answer and the
        // one offered first.
        const std::optional<int> shift = askBdfShift();
        if (!shift)
            return {};
        return {path, *shift};
    };
    askCodeRange = [this] {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, tr("Удалить символы"), tr("Коды и диапазоны кодов, например 0x00-0x1F,0x98:"),
                                  QLineEdit::Normal, QString(), &ok);
        // Cancel and an empty entry both come back as empty text, so the caller has one case to
        // test.
        return ok ? text : QString();
    };

    connect(importBdfAction, &QAction::triggered, this, &FontEditorWindow::chooseAndImportFontFile);
    connect(exportBdfAction, &QAction::triggered, this, &FontEditorWindow::chooseAndExportFontFile);
    connect(removeCharactersAction, &QAction::triggered, this, &FontEditorWindow::askAndRemoveCharacters);
    connect(gridMenu, &QMenu::aboutToShow, this, [this] {
        const bool loaded = variantLoaded(*characters);
        importBdfAction->setEnabled(loaded);
        exportBdfAction->setEnabled(loaded);
        removeCharactersAction->setEnabled(loaded);
    });
}

// The three menu slots share one pattern: check the variant, clear the old status message, ask the
// user, then hand over to the method that does the work. That method checks the variant again, so
// it can also be called without the dialogs.
void FontEditorWindow::chooseAndImportFontFile()
{
    if (!variantLoaded(*characters))
        return;
    statusLine->clearMessage();
    // Calling an empty std::function throws, so an unset one is treated as a cancelled choice.
    // askCodeRange is guarded in the same way.
    const BdfImportChoice choice = chooseBdfToImport ? chooseBdfToImport() : BdfImportChoice();
    if (!choice.path.isEmpty())
        importBdfFile(choice.path, choice.shiftDown);
}

void FontEditorWindow::chooseAndExportFontFile()
{
    if (!variantLoaded(*characters))
        return;
    statusLine->clearMessage();
    const QString path = bdfDialog.execute(this, {fontSession.LoadedImage.path()});
    if (!path.isEmpty())
        exportBdfFile(path);
}

void FontEditorWindow::askAndRemoveCharacters()
{
    if (!variantLoaded(*characters))
        return;
    statusLine->clearMessage();
    const QString ranges = askCodeRange ? askCodeRange() : QString();
    // Blanks alone count as no answer; otherwise the text is passed on as it was typed.
    if (!ranges.trimmed().isEmpty())
        removeCharacterRange(ranges);
}

// The dialog lives on the stack and owns the controls made with new, so they go with it when the
// function returns. The shift is read while it still exists.
std::optional<int> FontEditorWindow::askBdfShift()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("BdfShiftDialog"));
    dialog.setWindowTitle(tr("Импорт BDF"));
    auto* form = new QFormLayout(&dialog);
    auto* shift = new QSpinBox(&dialog);
    shift->setObjectName(QStringLiteral("seShiftDown"));
    shift->setRange(-kMaxShift, kMaxShift);
    shift->setValue(0);
    form->addRow(tr("Сдвинуть глифы вниз на строк:"), shift);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return shift->value();
}

QString FontEditorWindow::loadedVariantName() const
{
    return tr("шрифт «%1», вариант %2").arg(loadedFontName_).arg(loadedVariant_);
}

// The string editor's table is preferred when that form exists and its table is not empty.
// Otherwise the file named in the settings is read again on every call, so a changed file or path
// counts at the next import or export. `loaded` may be null, as the export leaves it, and tells
// whether either source gave a table.
TranslationTable FontEditorWindow::fontFileTable(bool* loaded) const
{
    if (StringEditorForm && !StringEditorForm->session.LoadedTranslationTable.isEmpty()) {
        if (loaded)
            *loaded = true;
        return StringEditorForm->session.LoadedTranslationTable;
    }
    TranslationTable table;
    // The test for an empty path comes first, so no load is tried when the settings name no table.
    const bool ok =
        !settings.TranslationTablePath.isEmpty() && table.load(settings.TranslationTablePath) == kTableLoaded;
    if (loaded)
        *loaded = ok;
    return table;
}

// `rows` is matched to the list by position, so it must keep the list's order; entries beyond the
// end of either are ignored. False means the error has already been shown, and callers return
// without a message of their own.
bool FontEditorWindow::postRows(const std::vector<CharRecord>& rows, const QString& stepLabel)
{
    // Every changed row is posted within one step, so one undo takes the whole
    // change back.
    try {
        // The step lasts until the end of the try block and is closed by its destructor, also when
        // a row is refused and the exception leaves the loop.
        const EditRecorder::Step step(*characters, stepLabel);
        const std::vector<CharRecord>& before = characters->records();
        for (std::size_t i = 0; i < rows.size() && i < before.size(); ++i) {
            // Equal rows are not posted, so a reduction of three characters edits at most three
            // rows and not the whole list.
            if (sameRecord(before[i], rows[i]))
                continue;
            const CharRecord& after = rows[i];
            characters->editRow(static_cast<int>(i), [&after](CharRecord& row) { row = after; });
        }
    } catch (const DatasetError& e) {
        showException(e);
        return false;
    }
    return true;
}

// Gathers the loaded variant into one request, lets the operation build the whole file in memory,
// and creates the file only after that has succeeded. The rows come from the list, so edits not
// yet saved to the image are exported too.
void FontEditorWindow::exportBdfFile(const QString& path)
{
    if (!variantLoaded(*characters))
        return;
    ops::ExportFontRequest request;
    request.fontName = loadedFontName_;
    request.variant = loadedVariant_;
    request.imageName = QFileInfo(fontSession.LoadedImage.path()).fileName();
    request.variantName = loadedVariantName();
    request.header = fontSession.LoadedHeader;
    request.blockSize = fontSession.LoadedFontEntry.DataSize();
    request.rows = characters->records();
    request.table = fontFileTable();
    // The export names the coding outright. The import below leaves it to be found out and reads
    // the one used from the outcome.
    request.codes = ops::FontFileCodes::Unicode;
    request.pictures = ownPictureGlyph;
    const ops::ExportFontOutcome out = ops::exportFont(request);
    if (!out.done()) {
        statusLine->showRefused(out.message.text());
        showNotice(this, out.message.text(), errorCaption(), MsgIcon::Error);
        return;
    }
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome created = createNewFileWith(path, out.bytes);
    if (created.result != CreateResult::Written) {
        statusLine->showRefused(created.error.text);
        showErrorText(this, created.error.text);
        return;
    }
    statusLine->showExported(path, out.bytes.size());
}

// The operation works on the rows handed to it in the request and returns new ones; the list
// changes only in postRows, after every question has been answered. A cancelled or refused import
// therefore leaves the characters as they were.
void FontEditorWindow::importBdfFile(const QString& path, int shiftDown)
{
    if (!variantLoaded(*characters))
        return;
    // Kept until the end, where the report needs to know whether the codes went through a table.
    bool tableLoaded = false;
    ops::ImportFontFileRequest request;
    request.path = path;
    request.variantName = loadedVariantName();
    request.header = fontSession.LoadedHeader;
    request.rows = characters->records();
    request.table = fontFileTable(&tableLoaded);
    request.codes = ops::FontFileCodes::Auto;
    request.shiftDown = shiftDown;
    BoxQuestions questions(this);
    ops::ImportFontFileOutcome out = ops::importFontFile(std::move(request), questions);
    // Told apart from a failure because the user chose it: it gets a note and an information box,
    // not an error.
    if (out.cancelled()) {
        statusLine->showNote(tr("Импорт отменён: %1").arg(out.message.text()));
        showNotice(this, out.message.text(), noticeCaption(), MsgIcon::Information);
        return;
    }
    if (!out.done()) {
        // The box has room for the first details; the status line gets the message alone.
        QString text = out.message.text();
        if (!out.details.isEmpty())
            text += QLatin1Char('\n') + firstLines(out.details);
        statusLine->showRefused(out.message.text());
        showNotice(this, text, errorCaption(), MsgIcon::Error);
        return;
    }
    if (!postRows(out.rows, tr("импорт BDF %1").arg(QFileInfo(path).fileName())))
        return;

    statusLine->showNote(out.message.text());
    QString report = out.text();
    // Without a table a Unicode character stands on its Windows-1251 code,
    // which the phone may keep another character on: the user should know.
    if (!tableLoaded && out.codesUsed == ops::FontFileCodes::Unicode)
        report += QLatin1Char('\n') + tr("Таблица перекодировки %1 не загружена: символы поставлены на их коды "
                                         "Windows-1251.")
                                          .arg(settings.TranslationTablePath);
    showNotice(this, report, noticeCaption(), MsgIcon::Information);
}

// Takes a list such as "0x00-0x1F,0x98", which names 32 + 1 = 33 codes. Text that cannot be parsed
// is refused before anything is asked or changed. As with the import, the operation returns new
// rows and postRows puts them into the list as one undo step.
void FontEditorWindow::removeCharacterRange(const QString& ranges)
{
    if (!variantLoaded(*characters))
        return;
    const ops::CodeRanges codes = ops::parseCodeRanges(ranges);
    if (!codes.ok) {
        showNotice(this, codes.error.text(), errorCaption(), MsgIcon::Error);
        return;
    }
    BoxQuestions questions(this);
    const ops::RemoveCharactersOutcome out = ops::removeCharacters(
        {characters->records(), codes.codes, static_cast<std::int32_t>(fontSession.LoadedHeader.LastCode())},
        questions);
    if (!out.done()) {
        // Cancelled and refused share this branch and differ in the prefix, the caption and the
        // icon; in both the list has not been touched.
        statusLine->showNote((out.cancelled() ? tr("Отменено: %1") : tr("Не изменено: %1")).arg(out.message.text()));
        showNotice(this, out.message.text(), out.cancelled() ? noticeCaption() : errorCaption(),
                   out.cancelled() ? MsgIcon::Information : MsgIcon::Error);
        return;
    }
    // The trimmed ranges become part of the step's label, so the blanks typed around them do not
    // show there.
    if (!postRows(out.rows, tr("удаление символов %1").arg(ranges.trimmed())))
        return;
    statusLine->showNote(out.message.text());
    showNotice(this, out.message.text(), noticeCaption(), MsgIcon::Information);
}

} // namespace orvane
