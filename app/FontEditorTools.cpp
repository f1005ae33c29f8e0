// Editing aids of the font editor window: undo and redo of the character list,
// the size meter, and the PNG sheet of the loaded variant.
#include "app/FontEditorWindow.h"

#include "base/FileAccess.h"
#include "fonts/FontSheet.h"
#include "operations/WriteFont.h"
#include "widgets/MessageService.h"

#include <QBuffer>
#include <QKeySequence>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The meter's frame asks for its designed height, not the height its wrapped
// text would take at its width: where the window is short it gives up room.
class SizeMeterFrame : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return QSize(105, 74); }
    bool hasHeightForWidth() const override { return false; }
};

// Meter colours: the window's text colour while the font fits, red when it does not.
const QString kOverStyle = QStringLiteral("color: #C00000;");

} // namespace

void FontEditorWindow::createEditingAids()
{
    createHistoryButtons();
    createSizeMeter();
    createHistoryActions();
    connectEditingAids();
    UpdateHistoryControls();
    UpdateSizeMeter();
}

// The right column has room between "Редактор строк" and "Выход": the two
// history buttons, then the meter.
void FontEditorWindow::createHistoryButtons()
{
    undoButton = new QPushButton(tr("Отменить"), this);
    undoButton->setObjectName(QStringLiteral("Button5"));
    undoButton->setFocusPolicy(Qt::NoFocus);
    redoButton = new QPushButton(tr("Повторить"), this);
    redoButton->setObjectName(QStringLiteral("Button6"));
    redoButton->setFocusPolicy(Qt::NoFocus);
}

// The font's size against its room.
void FontEditorWindow::createSizeMeter()
{
    sizeMeter = new SizeMeterFrame(this);
    sizeMeter->setObjectName(QStringLiteral("Panel1"));
    sizeMeter->setFrameShape(QFrame::StyledPanel);
    sizeMeterTitle = new QLabel(tr("Размер шрифта"), sizeMeter);
    sizeMeterTitle->setObjectName(QStringLiteral("Label5"));
    sizeMeterTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeMeterText = new QLabel(sizeMeter);
    sizeMeterText->setObjectName(QStringLiteral("Label6"));
    sizeMeterText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sizeMeterText->setWordWrap(true);
    auto* meterLayout = new QVBoxLayout(sizeMeter);
    meterLayout->setContentsMargins(4, 3, 4, 3);
    meterLayout->setSpacing(1);
    meterLayout->addWidget(sizeMeterTitle);
    meterLayout->addWidget(sizeMeterText, 1);
}

// Window-wide shortcuts, so they work whichever control has the focus; the
// same actions stand in the grid's pop-up menu, with the PNG export.
void FontEditorWindow::createHistoryActions()
{
    undoAction = history->createUndoAction(this, tr("Отменить"));
    undoAction->setObjectName(QStringLiteral("N2"));
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undoAction->setShortcutContext(Qt::WindowShortcut);
    redoAction = history->createRedoAction(this, tr("Повторить"));
    redoAction->setObjectName(QStringLiteral("N3"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redoAction->setShortcutContext(Qt::WindowShortcut);
    addAction(undoAction);
    addAction(redoAction);
    exportPngAction = new QAction(tr("Экспорт в PNG…"), this);
    exportPngAction->setObjectName(QStringLiteral("N4"));
    gridMenu->addSeparator();
    gridMenu->addAction(undoAction);
    gridMenu->addAction(redoAction);
    gridMenu->addSeparator();
    gridMenu->addAction(exportPngAction);

    pngDialog.defaultExt = QStringLiteral("png");
    pngDialog.filter = tr("Все файлы (*.*)|*.*|Картинки PNG (*.png)|*.png");
    pngDialog.filterIndex = 2;
}

// Every editing aid to its handler.
void FontEditorWindow::connectEditingAids()
{
    // The buttons are the stack's actions and follow them.
    connect(undoButton, &QPushButton::clicked, undoAction, &QAction::trigger);
    connect(redoButton, &QPushButton::clicked, redoAction, &QAction::trigger);
    connect(undoAction, &QAction::enabledChanged, undoButton, &QPushButton::setEnabled);
    connect(redoAction, &QAction::enabledChanged, redoButton, &QPushButton::setEnabled);
    connect(history, &UndoDocument::rowShown, this, &FontEditorWindow::setCurrentRow);
    connect(exportPngAction, &QAction::triggered, this, &FontEditorWindow::exportPngSheet);
    connect(gridMenu, &QMenu::aboutToShow, this,
            [this] { exportPngAction->setEnabled(characters->isOpen() && characters->recordCount() > 0); });
    connect(history, &UndoDocument::changed, this, &FontEditorWindow::UpdateHistoryControls);

    // The meter follows every post and every refill of the list. The posts of
    // one step (a range fill) or of an undo or redo count once, when it ends:
    // the meter measures every row, so once per post would make a fill of
    // 65,536 codes take seconds.
    connect(characters, &CharacterList::afterPost, this, [this] {
        if (!history->inStep() && !history->applying())
            UpdateSizeMeter();
    });
    connect(history, &UndoDocument::changed, this, &FontEditorWindow::UpdateSizeMeter);
    connect(characters, &QAbstractItemModel::modelReset, this, &FontEditorWindow::UpdateSizeMeter);
}

void FontEditorWindow::UpdateHistoryControls()
{
    undoButton->setEnabled(undoAction->isEnabled());
    redoButton->setEnabled(redoAction->isEnabled());
    undoButton->setToolTip(undoAction->text() + QStringLiteral(" (Ctrl+Z)"));
    redoButton->setToolTip(redoAction->text() + QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

void FontEditorWindow::undoEdit()
{
    try {
        history->undo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

void FontEditorWindow::redoEdit()
{
    try {
        history->redo();
    } catch (const DatasetError& e) {
        showException(e);
    }
}

// T and A of the font writer for the list as it is now, and the writer's own
// verdict on it: the meter says the font fits exactly when "Создать
// SREC-файл" would write it, and turns red when it would not.
void FontEditorWindow::UpdateSizeMeter()
{
    // While rows are appended or changed with the display stopped (a read, a
    // fill) the meter waits for the refresh at its end: asking the writer on
    // every one of 65,536 appended rows would cost seconds.
    if (characters->displayStopped())
        return;
    const bool rows = characters->isOpen() && characters->recordCount() > 0;
    const ops::FontWriteCheck check =
        rows ? ops::checkFontWrite(fontSession.LoadedFontEntry, fontSession.LoadedHeader, characters->records())
             : ops::FontWriteCheck{};
    const FontSize& size = check.size;
    const bool writes = rows && check.done();
    if (size.kind != FontSize::Kind::Proportional) {
        sizeMeterText->setText(QStringLiteral("—"));
        sizeMeterText->setStyleSheet(size.kind == FontSize::Kind::Fixed && !writes ? kOverStyle : QString());
        if (size.kind == FontSize::Kind::Fixed)
            sizeMeterText->setToolTip(writes ? tr("Шрифт постоянной ширины: его размер не меняется")
                                             : check.message.text());
        else
            sizeMeterText->setToolTip(tr("Вариант шрифта не прочитан"));
        return;
    }
    const std::int64_t rest = size.available - size.total;
    sizeMeterText->setText(tr("нужно %1\nесть %2 байт\n%3")
                               .arg(size.total)
                               .arg(size.available)
                               .arg(writes             ? tr("свободно %1").arg(rest)
                                    : check.tooLarge() ? tr("лишних %1").arg(-rest)
                                                       : tr("не запишется")));
    sizeMeterText->setStyleSheet(writes ? QString() : kOverStyle);
    if (!size.keptNote().isEmpty())
        sizeMeterText->setToolTip(size.keptNote());
    else if (writes)
        sizeMeterText->setToolTip(tr("Шрифт помещается в прошивку"));
    else if (check.tooLarge())
        sizeMeterText->setToolTip(tr("Шрифт не поместится в прошивку: удалите из шрифта неиспользуемые символы"));
    else if (check.layout.status == FontLayoutStatus::BlockSizeWrapped)
        sizeMeterText->setToolTip(tr("Блок шрифта длиннее 65535 байт: шрифт не запишется"));
    else
        sizeMeterText->setToolTip(check.message.text());
}

void FontEditorWindow::exportPngSheet()
{
    if (!characters->isOpen() || characters->recordCount() == 0)
        return;
    statusLine->clearMessage();
    const QString path = pngDialog.execute(this, {fontSession.LoadedImage.path()});
    if (path.isEmpty())
        return;

    FontSheetOptions options;
    if (const int width = fontSession.loadedFixedWidth())
        options.fixedWidth = width;
    const QImage sheet = buildFontSheet(characters->records(), options);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (sheet.isNull() || !sheet.save(&buffer, "PNG")) {
        statusLine->showRefused(tr("не удалось составить картинку шрифта"));
        showNotice(this, tr("Не удалось составить картинку шрифта. Файл не создан."), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    // Created new, as every file the editor writes: an existing file is never replaced.
    const CreateOutcome out = createNewFileWith(path, png);
    if (out.result != CreateResult::Written) {
        statusLine->showRefused(out.error.text);
        showErrorText(this, out.error.text);
        return;
    }
    statusLine->showExported(path, png.size());
}

} // namespace orvane
