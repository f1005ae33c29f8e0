// The loaded variant to and from an X11 bitmap font file, and a range of
// characters reduced to width 1, through the operations orvane-tool's
// export-font and import-font (and its --remove) run: the phone codes go
// through the translation table the string editor has loaded, else through the
// one the settings name, as the tool's go through --table.
#include "app/FontFileTransfer.h"

#include "base/EditHistory.h"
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

// Looked up at each call, so the caption follows the translator installed at that moment; a
// namespace-level constant would be filled in before main could install one.
QString errorCaption() { return FontFileTransfer::tr("Ошибка"); }
QString noticeCaption() { return FontFileTransfer::tr("Сообщение"); }

// An open list without rows counts as not loaded. The menu state, the three commands and the three
// operations behind them share this test, so they agree on when there is a variant to work on.
bool variantLoaded(const CharacterList& list) { return list.isOpen() && list.recordCount() > 0; }

// The first lines of a list of problems, enough for a box.
QString firstLines(const QStringList& lines)
{
    constexpr int kShown = 10;
    // mid() accepts a list shorter than the limit. Twelve problems give ten lines and then an
    // ellipsis line; exactly ten give ten lines and no ellipsis.
    QString text = lines.mid(0, kShown).join(QLatin1Char('\n'));
    if (lines.size() > kShown)
        text += QStringLiteral("\n…");
    return text;
}

// The operations' questions, put in the window's question box.
class BoxQuestions : public ops::Questions {
public:
    // The window is only borrowed as the parent of the boxes. An instance lives on the stack for
    // the length of one operation call.
    explicit BoxQuestions(QWidget* window) : window_(window) {}
    // Which question is being put makes no difference here: each gets the same box, and the answer
    // goes straight back to the operation that is waiting for it.
    bool ask(ops::Question, const ops::Message& text) override { return askQuestion(window_, text.text()); }

private:
    QWidget* window_;
};

// The rows shift as the tool's --shift-y moves them: at most this far.
constexpr int kMaxShift = 4096;

} // namespace

// The list pointer is taken from inside the session, so the session has to outlive the use of this
// object. The actions and this object are children of the window, which deletes them.
FontFileTransfer::FontFileTransfer(QWidget* window, FontSession& session, const MainWindowSettings& settings,
                                   const FontSource& source, QMenu* gridMenu, QAction* removeCharacterAction,
                                   StatusLine* statusLine, std::function<const TranslationTable*()> stringTable)
    : QObject(window), window_(window), session_(session), characters_(&session.characters), settings_(settings),
      source_(source), statusLine_(statusLine), stringTable_(std::move(stringTable))
{
    importBdfAction = new QAction(tr("Импорт BDF…"), window);
    importBdfAction->setObjectName(QStringLiteral("N7"));
    exportBdfAction = new QAction(tr("Экспорт BDF…"), window);
    exportBdfAction->setObjectName(QStringLiteral("N8"));
    removeCharactersAction = new QAction(tr("Удалить символы…"), window);
    removeCharactersAction->setObjectName(QStringLiteral("N9"));
    // Beside the one "Удалить символ", after it.
    const QList<QAction*> items = gridMenu->actions();
    // A missing action gives -1 + 1 = 0, which selects the null branch below, and insertAction
    // with null appends. An action at index 2 gives 3, so the new item goes before the old item 3.
    // If the action is last, value() is out of range and yields null, which appends as well.
    const qsizetype afterRemoval = items.indexOf(removeCharacterAction) + 1;
    gridMenu->insertAction(afterRemoval > 0 ? items.value(afterRemoval) : nullptr, removeCharactersAction);
    gridMenu->addAction(importBdfAction);
    gridMenu->addAction(exportBdfAction);

    bdfDialog.defaultExt = QStringLiteral("bdf");
    bdfDialog.filter = tr("Все файлы (*.*)|*.*|Шрифты BDF (*.bdf)|*.bdf");
    bdfDialog.filterIndex = 2;
    // The default chooser, replaceable through the function object. It asks for the file first and
    // the shift second; cancelling either one returns a default choice, whose empty path makes the
    // caller stop without importing.
    chooseBdfToImport_ = [this]() -> BdfImportChoice {
        const QString path = QFileDialog::getOpenFileName(window_, tr("Импорт BDF"), QString(),
                                                          tr("Шрифты BDF и PCF (*.bdf *.pcf *.bdf.gz *.pcf.gz);;"
                                                             "Все файлы (*)"));
        if (path.isEmpty())
            return {};
        const std::optional<int> shift = askBdfShift();
        if (!shift)
            return {};
        return {path, *shift};
    };
    // Cancelling and confirming a blank field come to the same for the caller, which ignores text
    // that is empty after trimming.
    askCodeRange_ = [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(window_, tr("Удалить символы"),
                                                   tr("Коды и диапазоны кодов, например 0x00-0x1F,0x98:"),
                                                   QLineEdit::Normal, QString(), &ok);
        return ok ? text : QString();
    };

    connect(importBdfAction, &QAction::triggered, this, &FontFileTransfer::chooseAndImportFontFile);
    connect(exportBdfAction, &QAction::triggered, this, &FontFileTransfer::chooseAndExportFontFile);
    connect(removeCharactersAction, &QAction::triggered, this, &FontFileTransfer::askAndRemoveCharacters);
    // The state is worked out each time the menu opens, because the list can be opened, emptied or
    // closed in between. The slots test it again themselves, since an action can also be triggered
    // without this menu being shown.
    connect(gridMenu, &QMenu::aboutToShow, this, [this] {
        const bool loaded = variantLoaded(*characters_);
        importBdfAction->setEnabled(loaded);
        exportBdfAction->setEnabled(loaded);
        removeCharactersAction->setEnabled(loaded);
    });
}

void FontFileTransfer::chooseAndImportFontFile()
{
    if (!variantLoaded(*characters_))
        return;
    // Cleared before the question, so that the result of an earlier command does not stay on the
    // status line if the user cancels.
    statusLine_->clearMessage();
    // Calling an empty std::function would throw, so a chooser that is not set is treated like a
    // cancelled one.
    const BdfImportChoice choice = chooseBdfToImport_ ? chooseBdfToImport_() : BdfImportChoice();
    if (!choice.path.isEmpty())
        importBdfFile(choice.path, choice.shiftDown);
}

void FontFileTransfer::chooseAndExportFontFile()
{
    if (!variantLoaded(*characters_))
        return;
    statusLine_->clearMessage();
    const QString path = bdfDialog.execute(window_, {session_.LoadedImage.path()});
    if (!path.isEmpty())
        exportBdfFile(path);
}

void FontFileTransfer::askAndRemoveCharacters()
{
    if (!variantLoaded(*characters_))
        return;
    statusLine_->clearMessage();
    const QString ranges = askCodeRange_ ? askCodeRange_() : QString();
    if (!ranges.trimmed().isEmpty())
        removeCharacterRange(ranges);
}

// Runs a small modal dialog and returns the shift in rows. The dialog is on the stack and is the
// parent of its controls, so they go with it on every return.
std::optional<int> FontFileTransfer::askBdfShift()
{
    QDialog dialog(window_);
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
    // Cancelling has to differ from a shift of 0, which is a valid answer and the initial value;
    // hence the optional.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return shift->value();
}

QString FontFileTransfer::loadedVariantName() const
{
    return tr("шрифт «%1», вариант %2").arg(source_.loadedFontName()).arg(source_.loadedVariant());
}

// Picks the table for one export or import. The result is returned by value, so the operation
// works on its own copy even when the table comes from the string editor. The optional flag tells
// whether a table was really found; when it is false the caller still gets a table object to pass
// on.
TranslationTable FontFileTransfer::fontFileTable(bool* loaded) const
{
    // An open but empty table does not count, and the search goes on to the file named in the
    // settings.
    if (const TranslationTable* open = stringTable_ ? stringTable_() : nullptr; open && !open->isEmpty()) {
        if (loaded)
            *loaded = true;
        return *open;
    }
    TranslationTable table;
    // An empty path is not tried at all. The file is read anew on each call, so a change to it
    // takes effect at the next export or import.
    const bool ok =
        !settings_.TranslationTablePath.isEmpty() && table.load(settings_.TranslationTablePath) == kTableLoaded;
    if (loaded)
        *loaded = ok;
    return table;
}

// Writes the result of an operation into the character list. Rows are matched by index, so they
// must keep the order of the records they were made from; surplus rows on either side are left
// alone. False means the error has already been shown, and the caller should just return.
bool FontFileTransfer::postRows(const std::vector<CharRecord>& rows, const QString& stepLabel)
{
    // Every changed row is posted within one step, so one undo takes the whole
    // change back.
    try {
        // The step must stay in scope for the whole loop. If a row throws, it is destroyed before
        // the handler shows the error box.
        const EditHistory::Step step(*characters_, stepLabel);
        const std::vector<CharRecord>& before = characters_->records();
        for (std::size_t i = 0; i < rows.size() && i < before.size(); ++i) {
            // Unchanged rows are not posted: an import that alters 3 characters of 200 makes 3
            // edits.
            if (sameRecord(before[i], rows[i]))
                continue;
            const CharRecord& after = rows[i];
            characters_->editRow(static_cast<int>(i), [&after](CharRecord& row) { row = after; });
        }
    } catch (const DatasetError& e) {
        showException(e);
        return false;
    }
    return true;
}

// Collects all that the operation needs in a request, gets the finished bytes back and only then
// creates the file, so a refused export leaves no file behind.
void FontFileTransfer::exportBdfFile(const QString& path)
{
    if (!variantLoaded(*characters_))
        return;
    ops::ExportFontRequest request;
    request.fontName = source_.loadedFontName();
    request.variant = source_.loadedVariant();
    request.imageName = QFileInfo(session_.LoadedImage.path()).fileName();
    request.variantName = loadedVariantName();
    request.header = session_.LoadedHeader;
    request.blockSize = session_.LoadedFontEntry.DataSize();
    request.rows = characters_->records();
    // The flag is not asked for here: unlike the import, the export does not report a table that
    // failed to load.
    request.table = fontFileTable();
    request.codes = ops::FontFileCodes::Unicode;
    request.pictures = ownPictureGlyph;
    const ops::ExportFontOutcome out = ops::exportFont(request);
    if (!out.done()) {
        statusLine_->showRefused(out.message.text());
        showNotice(window_, out.message.text(), errorCaption(), MsgIcon::Error);
        return;
    }
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome created = createNewFileWith(path, out.bytes);
    if (created.result != CreateResult::Written) {
        statusLine_->showRefused(created.error.text);
        showErrorText(window_, created.error.text);
        return;
    }
    statusLine_->showExported(path, out.bytes.size());
}

// The operation computes new rows from the current ones, and the list is changed only by postRows
// after it has succeeded. A cancelled or refused import therefore returns before any row is
// edited.
void FontFileTransfer::importBdfFile(const QString& path, int shiftDown)
{
    if (!variantLoaded(*characters_))
        return;
    bool tableLoaded = false;
    ops::ImportFontFileRequest request;
    request.path = path;
    request.variantName = loadedVariantName();
    request.header = session_.LoadedHeader;
    request.rows = characters_->records();
    // The flag is kept for the report at the end, which mentions the missing table only if the
    // file's codes were taken as Unicode.
    request.table = fontFileTable(&tableLoaded);
    request.codes = ops::FontFileCodes::Auto;
    request.shiftDown = shiftDown;
    BoxQuestions questions(window_);
    // The request is moved from here and must not be read afterwards; the step label below uses
    // the path parameter instead.
    ops::ImportFontFileOutcome out = ops::importFontFile(std::move(request), questions);
    // Tested before the general failure branch, so that the user's own refusal is told as
    // information and not as an error.
    if (out.cancelled()) {
        statusLine_->showNote(tr("Импорт отменён: %1").arg(out.message.text()));
        showNotice(window_, out.message.text(), noticeCaption(), MsgIcon::Information);
        return;
    }
    if (!out.done()) {
        // The box gets the message with up to ten detail lines, while the status line gets the
        // message alone.
        QString text = out.message.text();
        if (!out.details.isEmpty())
            text += QLatin1Char('\n') + firstLines(out.details);
        statusLine_->showRefused(out.message.text());
        showNotice(window_, text, errorCaption(), MsgIcon::Error);
        return;
    }
    if (!postRows(out.rows, tr("импорт BDF %1").arg(QFileInfo(path).fileName())))
        return;

    statusLine_->showNote(out.message.text());
    QString report = out.text();
    // Without a table a Unicode character stands on its Windows-1251 code,
    // which the phone may keep another character on: the user should know.
    if (!tableLoaded && out.codesUsed == ops::FontFileCodes::Unicode)
        report += QLatin1Char('\n') + tr("Таблица перекодировки %1 не загружена: символы поставлены на их коды "
                                         "Windows-1251.")
                                          .arg(settings_.TranslationTablePath);
    showNotice(window_, report, noticeCaption(), MsgIcon::Information);
}

// Parses the codes first, so a mistyped range is reported before any question is asked. As with
// the import, rows reach the list only through postRows.
void FontFileTransfer::removeCharacterRange(const QString& ranges)
{
    if (!variantLoaded(*characters_))
        return;
    const ops::CodeRanges codes = ops::parseCodeRanges(ranges);
    if (!codes.ok) {
        showNotice(window_, codes.error.text(), errorCaption(), MsgIcon::Error);
        return;
    }
    BoxQuestions questions(window_);
    const ops::RemoveCharactersOutcome out = ops::removeCharacters(
        {characters_->records(), codes.codes, static_cast<std::int32_t>(session_.LoadedHeader.LastCode())}, questions);
    if (!out.done()) {
        // Cancelled and refused outcomes share this branch and differ in wording, caption and
        // icon; the list is untouched in both.
        statusLine_->showNote((out.cancelled() ? tr("Отменено: %1") : tr("Не изменено: %1")).arg(out.message.text()));
        showNotice(window_, out.message.text(), out.cancelled() ? noticeCaption() : errorCaption(),
                   out.cancelled() ? MsgIcon::Information : MsgIcon::Error);
        return;
    }
    // The ranges as typed, without outer blanks, go into the step's label. On failure postRows has
    // shown the error, so no success message may follow.
    if (!postRows(out.rows, tr("удаление символов %1").arg(ranges.trimmed())))
        return;
    statusLine_->showNote(out.message.text());
    showNotice(window_, out.message.text(), noticeCaption(), MsgIcon::Information);
}

} // namespace orvane
