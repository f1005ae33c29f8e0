// Undo and redo of the character list, and the PNG sheet of the loaded variant.
#include "app/EditingAids.h"

#include "base/EditHistory.h"
#include "base/FileAccess.h"
#include "fonts/FontSheet.h"
#include "widgets/MessageService.h"

#include <QBuffer>
#include <QKeySequence>

namespace orvane {

namespace {

// With the label "abc" the verb "Отменить" becomes "Отменить: abc"; without a label the verb
// stands alone, with no stray colon.
QString withLabel(const QString& verb, const QString& label)
{
    return label.isEmpty() ? verb : verb + QStringLiteral(": ") + label;
}

} // namespace

// The history belongs to the session's character list and is only borrowed, so the session has to
// outlive this object. Buttons, shortcuts and menu entries lead to the same two slots, and the
// history's changed signal drives the state of them all.
EditingAids::EditingAids(QWidget* window, FontSession& session, QMenu* gridMenu, StatusLine* statusLine)
    : QObject(window), history(session.characters.history()), window_(window), session_(session),
      characters_(&session.characters), statusLine_(statusLine)
{
    // The right column has room between "Редактор строк" and "Выход": the two
    // history buttons, then the meter. They are reached by Tab only, so that
    // a click leaves the focus in the grid.
    undoButton = new QPushButton(tr("Отменить"), window);
    undoButton->setObjectName(QStringLiteral("Button5"));
    undoButton->setFocusPolicy(Qt::TabFocus);
    redoButton = new QPushButton(tr("Повторить"), window);
    redoButton->setObjectName(QStringLiteral("Button6"));
    redoButton->setFocusPolicy(Qt::TabFocus);

    // Window-wide shortcuts, so they work whichever control has the focus; the
    // same actions stand in the grid's pop-up menu, with the PNG export.
    undoAction = new QAction(tr("Отменить"), window);
    undoAction->setObjectName(QStringLiteral("N2"));
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undoAction->setShortcutContext(Qt::WindowShortcut);
    redoAction = new QAction(tr("Повторить"), window);
    redoAction->setObjectName(QStringLiteral("N3"));
    // The first shortcut is the primary one, which the menu shows beside the entry; Ctrl+Y works
    // as well.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redoAction->setShortcutContext(Qt::WindowShortcut);
    window->addAction(undoAction);
    window->addAction(redoAction);
    exportPngAction = new QAction(tr("Экспорт в PNG…"), window);
    exportPngAction->setObjectName(QStringLiteral("N4"));
    gridMenu->addSeparator();
    gridMenu->addAction(undoAction);
    gridMenu->addAction(redoAction);
    gridMenu->addSeparator();
    gridMenu->addAction(exportPngAction);

    pngDialog.defaultExt = QStringLiteral("png");
    pngDialog.filter = tr("Все файлы (*.*)|*.*|Картинки PNG (*.png)|*.png");
    pngDialog.filterIndex = 2;

    connect(undoButton, &QPushButton::clicked, this, &EditingAids::undoEdit);
    connect(redoButton, &QPushButton::clicked, this, &EditingAids::redoEdit);
    connect(undoAction, &QAction::triggered, this, &EditingAids::undoEdit);
    connect(redoAction, &QAction::triggered, this, &EditingAids::redoEdit);
    connect(exportPngAction, &QAction::triggered, this, &EditingAids::exportPngSheet);
    // The export entry depends on the rows and not on the history, so it is refreshed each time
    // the menu opens instead of through UpdateHistoryControls.
    connect(gridMenu, &QMenu::aboutToShow, this,
            [this] { exportPngAction->setEnabled(characters_->isOpen() && characters_->recordCount() > 0); });
    connect(history, &EditHistory::changed, this, &EditingAids::UpdateHistoryControls);
    // The changed signal reports later changes only; this call sets the state for the history as
    // it stands now.
    UpdateHistoryControls();
}

// Disabling an action also switches off its shortcuts, so this decides whether Ctrl+Z and Ctrl+Y
// do anything. The step's label goes into the menu text and the tool tips, while the buttons keep
// their short captions and their width.
void EditingAids::UpdateHistoryControls()
{
    const bool undo = history->canUndo();
    const bool redo = history->canRedo();
    undoButton->setEnabled(undo);
    redoButton->setEnabled(redo);
    undoAction->setEnabled(undo);
    redoAction->setEnabled(redo);
    const QString undoText = withLabel(tr("Отменить"), history->undoLabel());
    const QString redoText = withLabel(tr("Повторить"), history->redoLabel());
    undoAction->setText(undoText);
    redoAction->setText(redoText);
    undoButton->setToolTip(undoText + QStringLiteral(" (Ctrl+Z)"));
    redoButton->setToolTip(redoText + QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

// A refused step is caught here and shown, because an exception must not leave a slot and pass
// through Qt's event loop. The same holds for redoEdit.
void EditingAids::undoEdit()
{
    try {
        history->undo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

void EditingAids::redoEdit()
{
    try {
        history->redo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

// The picture is built and encoded in memory before a file is created, so a sheet that cannot be
// made leaves nothing on the disk.
void EditingAids::exportPngSheet()
{
    if (!characters_->isOpen() || characters_->recordCount() == 0)
        return;
    // Cleared before the dialog opens, so that a cancelled export does not leave the message of an
    // earlier operation standing.
    statusLine_->clearMessage();
    const QString path = pngDialog.execute(window_, {session_.LoadedImage.path()});
    if (path.isEmpty())
        return;

    FontSheetOptions options;
    // Zero means the variant has no fixed width, and the option then keeps its default.
    if (const int width = session_.loadedFixedWidth())
        options.fixedWidth = width;
    const QImage sheet = buildFontSheet(characters_->records(), options);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named here. The null test comes
    // first and covers a sheet that could not be built.
    if (sheet.isNull() || !sheet.save(&buffer, "PNG")) {
        statusLine_->showRefused(tr("не удалось составить картинку шрифта"));
        showNotice(window_, tr("Не удалось составить картинку шрифта. Файл не создан."), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome out = createNewFileWith(path, png);
    if (out.result != CreateResult::Written) {
        statusLine_->showRefused(out.error.text);
        showErrorText(window_, out.error.text);
        return;
    }
    // The size reported is that of the encoded PNG, which is what was written.
    statusLine_->showExported(path, png.size());
}

} // namespace orvane
