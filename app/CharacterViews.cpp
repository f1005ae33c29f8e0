// The character grid, the character map in its place, the glyph column's zoom
// and the keys of both views.
#include "app/CharacterViews.h"

#include "app/InsistentQuestion.h"
#include "widgets/GridInput.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

constexpr int kGlyphColumnWidth = 60; // the design width of the picture column

// Null when the column has no delegate or one of another class, so callers test the result before
// using it.
PictureDelegate* picturesOf(QTableView* grid)
{
    return qobject_cast<PictureDelegate*>(grid->itemDelegateForColumn(CharacterList::ColData));
}

// Keeps the map on the grid's place whatever moves or resizes the grid, so
// that the window's own placement of the grid places the map too.
class CoverGrid : public QObject {
public:
    // The map is the QObject parent, so this object goes when the map goes and nobody has to keep
    // a pointer to it. The first follow() is needed because the grid may already have its place
    // and send no further event.
    CoverGrid(QWidget* grid, QWidget* map) : QObject(map), grid_(grid), map_(map)
    {
        grid->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both events arrive once the grid has its new geometry, so follow() can read it straight
        // from the widget. The event is then passed on unconsumed and the grid still handles it.
        if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    // geometry() is relative to the parent, so the copy fits only while grid and map are children
    // of the same window, as they are created here.
    void follow() { map_->setGeometry(grid_->geometry()); }
    QWidget* grid_;
    QWidget* map_;
};

} // namespace

// Builds the grid, its menu and the zoom controls, then ties them to the session's list. The
// list's current row is the one the edits work on; the grid's selection mirrors it.
// createCharacterMap is a separate, later call because it needs the grid, the menu and the zoom
// box made here.
CharacterViews::CharacterViews(QWidget* window, FontSession& session, MainWindowSettings& settings)
    : QObject(window), window_(window), session_(session), characters_(&session.characters), settings_(settings)
{
    characters_->setObjectName(QStringLiteral("dxMemData1"));

    grid = new QTableView(window);
    grid->setObjectName(QStringLiteral("DBGridPro1"));
    // Setting a model gives the view a new selection model, so this has to come before the
    // connection to selectionModel() further down.
    grid->setModel(characters_);
    applyGridLook(grid, 2);
    grid->setItemDelegateForColumn(CharacterList::ColData, new PictureDelegate(grid));
    grid->setItemDelegateForColumn(CharacterList::ColCharCode, new ControlPictureDelegate(grid));
    grid->setColumnHidden(CharacterList::ColOffset, true);
    fitColumnsToWidth(grid, {53, 100, 60, 62, 60, 63});
    grid->setContextMenuPolicy(Qt::CustomContextMenu);

    gridMenu = new QMenu(window);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    removeCharacterAction = gridMenu->addAction(tr("Удалить символ"));
    removeCharacterAction->setObjectName(QStringLiteral("N1"));

    connect(gridMenu, &QMenu::aboutToShow, this, &CharacterViews::PopupMenu1Popup);
    connect(removeCharacterAction, &QAction::triggered, this, &CharacterViews::N1Click);
    // The position comes in the viewport's coordinates, not the grid's own, which include the
    // headers; hence the mapping through the viewport.
    connect(grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu->popup(grid->viewport()->mapToGlobal(pos)); });
    // The editor opens on the list's current row and not on the clicked index, so the clicked row
    // is made current first.
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            characters_->setCurrentRow(index.row());
        DBGridPro1DblClick();
    });
    // This and the next connection keep list and grid on the same row in both directions. Each
    // side compares rows before it sets anything, and that ends the echo: a change in the grid
    // sets the list, the list reports back, and the grid finds itself already there.
    connect(characters_, &CharacterList::currentRowChanged, this, &CharacterViews::syncGridToCurrentRow);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != characters_->currentRow())
            characters_->setCurrentRow(current.row());
    });

    // The zoom box stands over the grid's right end, beside the check box.
    seGlyphZoom = new QSpinBox(window);
    seGlyphZoom->setObjectName(QStringLiteral("seGlyphZoom"));
    // Set while valueChanged is still unconnected, so an adjustment of the box's starting value to
    // the range does not run SetGlyphZoom.
    seGlyphZoom->setRange(PictureDelegate::kMinZoom, PictureDelegate::kMaxZoom);
    seGlyphZoom->setSuffix(QStringLiteral("×"));
    seGlyphZoom->setToolTip(tr("Масштаб картинок (Ctrl+колесо, Ctrl+плюс, Ctrl+минус)"));
    seGlyphZoom->setAlignment(Qt::AlignRight);

    zoomInAction = new QAction(tr("Крупнее"), window);
    // On many keyboards plus is Shift with the equals key; the second shortcut lets Ctrl with that
    // key work without Shift.
    zoomInAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = new QAction(tr("Мельче"), window);
    zoomOutAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    // A shortcut works only when its action belongs to a widget, and these two stand in no menu,
    // so the window itself takes them.
    for (QAction* a : {zoomInAction, zoomOutAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }

    connect(seGlyphZoom, &QSpinBox::valueChanged, this, &CharacterViews::SetGlyphZoom);
    // Keys and wheel change the box and not the delegate, so the box holds the one zoom value and
    // its range limits every way of changing it. At 7 with three wheel steps up, setValue is asked
    // for 10 and stops at the maximum.
    connect(zoomInAction, &QAction::triggered, this, [this] { seGlyphZoom->stepUp(); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { seGlyphZoom->stepDown(); });
    onGridCtrlWheel(grid, [this](int steps) { seGlyphZoom->setValue(seGlyphZoom->value() + steps); });
    // A new variant may be taller or wider.
    connect(characters_, &QAbstractItemModel::modelReset, this, &CharacterViews::fitRowsToZoom);
    connectGridKeys();
}

// A row outside the list, such as -1 for no current row, leaves the grid's selection as it is.
void CharacterViews::syncGridToCurrentRow(int row)
{
    if (row < 0 || row >= characters_->rowCount())
        return;
    const QModelIndex idx = characters_->index(row, CharacterList::ColIndex);
    if (grid->selectionModel()->currentIndex().row() != row)
        grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Enter and F2 open the glyph editor on the current row, as a double click
// does; Delete offers to reduce it, as the pop-up menu's "Удалить символ".
void CharacterViews::connectGridKeys()
{
    // The result is true for the keys acted on here, for Delete even when there is nothing to
    // reduce, and false for the rest.
    onGridKeys(grid, [this](int key) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2: DBGridPro1DblClick(); return true;
        case Qt::Key_Delete:
            // The key does not pass through the menu, so the condition that enables the menu entry
            // is tested again here.
            if (characters_->isOpen() && characters_->recordCount() > 0)
                N1Click();
            return true;
        default: return false;
        }
    });
}

// Runs from the zoom box and can be called directly as well. The delegate has the last word on the
// zoom: if it settles on another value the box is corrected, which calls this slot once more, and
// that pass finds both equal.
void CharacterViews::SetGlyphZoom(int zoom)
{
    PictureDelegate* pictures = picturesOf(grid);
    if (!pictures)
        return;
    pictures->setZoom(zoom);
    if (seGlyphZoom->value() != pictures->zoom())
        seGlyphZoom->setValue(pictures->zoom());
    fitRowsToZoom();
}

// Sizes the rows and the picture column for the current zoom and the loaded variant. With glyphs
// 20 rows high at zoom 4 the picture needs 20 * 4 + 4 = 84 pixels, and the row takes that if two
// text lines need less. A widest glyph of 15 at zoom 3 needs 49 pixels, so the column stays at its
// 60; at zoom 4 it needs 64 and grows.
void CharacterViews::fitRowsToZoom()
{
    const PictureDelegate* pictures = picturesOf(grid);
    const int zoom = pictures ? pictures->zoom() : 1;
    int glyphWidth = 0;
    for (const CharRecord& r : characters_->records())
        glyphWidth = std::max(glyphWidth, static_cast<int>(r.CharWidth));
    const int glyphHeight = session_.LoadedHeader.Height();
    // Two text lines, as the grid is designed, or the zoomed picture and a
    // pixel of room on each side.
    const int textRows = grid->fontMetrics().height() * 2 + 4;
    grid->verticalHeader()->setDefaultSectionSize(std::max(textRows, glyphHeight * zoom + 4));
    setColumnDesignWidth(grid, CharacterList::ColData, std::max(kGlyphColumnWidth, glyphWidth * zoom + 4));
    // A zoom change can leave both sizes at their minimum, and then no section moves to cause a
    // repaint.
    grid->viewport()->update();
}

// Call once, after the constructor. The map starts hidden and is shown only through the action,
// whose toggled signal leads to ShowCharacterMap.
void CharacterViews::createCharacterMap(bool shown)
{
    characterMap = new CharacterMap(grid, CharacterList::ColData, CharacterList::ColIndex, window_);
    characterMap->setContextMenuPolicy(Qt::CustomContextMenu);
    characterMap->hide();
    new CoverGrid(grid, characterMap);

    characterMapAction = new QAction(tr("Карта символов"), window_);
    characterMapAction->setObjectName(QStringLiteral("CharacterMapAction"));
    characterMapAction->setCheckable(true);
    characterMapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    characterMapAction->setShortcutContext(Qt::WindowShortcut);
    characterMapAction->setToolTip(tr("Показать символы картой глифов вместо таблицы (Ctrl+M)"));
    window_->addAction(characterMapAction);
    gridMenu->addSeparator();
    gridMenu->addAction(characterMapAction);

    connect(characterMapAction, &QAction::toggled, this, &CharacterViews::ShowCharacterMap);
    // As with the grid's double click, the row is made current before the editor opens on it.
    connect(characterMap, &CharacterMap::rowActivated, this, [this](int row) {
        characters_->setCurrentRow(row);
        DBGridPro1DblClick();
    });
    connect(characterMap, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu->popup(characterMap->viewport()->mapToGlobal(pos)); });
    // Delete is the one key taken here; opening the editor from the map comes through rowActivated
    // above.
    onGridKeys(characterMap, [this](int key) {
        if (key != Qt::Key_Delete)
            return false;
        if (characters_->isOpen() && characters_->recordCount() > 0)
            N1Click();
        return true;
    });
    onGridCtrlWheel(characterMap, [this](int steps) { seGlyphZoom->setValue(seGlyphZoom->value() + steps); });
    // Both sizes start at 1, so an empty list still gives a picture of 1 by 1 and not an empty
    // size.
    const auto fitPictures = [this] {
        // From the rows: the list is filled before the variant's header is kept.
        int width = 1, height = 1;
        for (const CharRecord& r : characters_->records()) {
            width = std::max(width, static_cast<int>(r.CharWidth));
            height = std::max(height, static_cast<int>(r.CharHeight));
        }
        characterMap->setPictureSize(QSize(width, height));
    };
    connect(characters_, &QAbstractItemModel::modelReset, this, fitPictures);
    // The list may have been filled before the map existed, and the signals report later changes
    // only, so size and zoom are both brought up to date by hand.
    fitPictures();
    characterMap->setZoom(seGlyphZoom->value());
    connect(seGlyphZoom, &QSpinBox::valueChanged, characterMap, &CharacterMap::setZoom);

    // Has to follow the toggled connection: checking the new action emits the signal and shows the
    // map. With false nothing changes, no signal comes, and the map stays hidden as it was made.
    characterMapAction->setChecked(shown);
}

void CharacterViews::ShowCharacterMap(bool shown)
{
    // The nested call already does the whole switch; the rest of this one then repeats it with the
    // same value.
    if (characterMapAction->isChecked() != shown)
        characterMapAction->setChecked(shown); // comes back here through toggled
    // Read before the visibility changes, because hiding a widget that has the focus moves the
    // focus elsewhere.
    const bool hadFocus = grid->hasFocus() || characterMap->hasFocus();
    characterMap->setVisible(shown);
    if (shown)
        characterMap->raise();
    // The view underneath takes no focus while it is covered.
    grid->setFocusPolicy(shown ? Qt::NoFocus : Qt::StrongFocus);
    // The grid's current index may lie in another column, while the map is built over the picture
    // column, so the index is moved there within its row.
    if (shown && grid->selectionModel()->currentIndex().isValid())
        characterMap->scrollTo(grid->selectionModel()->currentIndex().siblingAtColumn(CharacterList::ColData));
    // Focus moves only between the two views; if it was in another control when Ctrl+M was
    // pressed, it stays there. The cast gives both branches one pointer type.
    if (hadFocus)
        (shown ? static_cast<QWidget*>(characterMap) : grid)->setFocus();
}

void CharacterViews::PopupMenu1Popup()
{
    removeCharacterAction->setEnabled(characters_->isOpen() && characters_->recordCount() > 0);
}

// The box after the edit that speaks of a system failure is a joke on the success path, taken back
// by the box that follows it. A real failure is the DatasetError branch, which shows the exception
// and returns before either of them.
void CharacterViews::N1Click()
{
    if (!InsistentQuestion::ask(
            window_,
            tr("Эта операция выставит ширину символа в 1, что позволит уменьшить общий размер шрифта. Продолжить?")))
        return;
    const QString error = tr("Ошибка");
    showNotice(window_, tr("Ладно, уломал. Поехали..."), error, MsgIcon::Error);

    try {
        // Acts on the list's current row. The function changes the width alone and leaves the
        // row's other fields, its picture included, untouched.
        characters_->editAndPost([](CharRecord& row) { row.CharWidth = 1; });
    } catch (const DatasetError& e) {
        showException(e);
        return;
    }

    showNotice(window_, tr("Операция вызвала системный сбой. Пожалуйста, перезапустите Windows"), error,
               MsgIcon::Error);
    showNotice(window_, tr("Гы... Шутка. Не парься, все OK"), tr("Шутка"), MsgIcon::None);
}

// Every way of opening the editor ends here: double click, Enter, F2 and a cell activated in the
// map. The dialog lives for this one call and is destroyed on return.
void CharacterViews::DBGridPro1DblClick()
{
    if (!characters_->isOpen() || characters_->currentRow() < 0)
        return; // no row to edit
    auto dialog = std::make_unique<GlyphEditorDialog>(window_, characters_, settings_);
    // A borrowed pointer for glyphEditor(), cleared below before the dialog is destroyed, so it
    // does not outlast its object.
    glyphEditor_ = dialog.get();
    // Shows the row's stored picture and the character of its code; the render
    // font is left as it is.
    dialog->LoadRow(characters_->current());
    // A replacement set through setGlyphEditorShow must be finished with the dialog when it
    // returns, since the dialog does not live longer than this call.
    if (showGlyphEditor_)
        showGlyphEditor_(*dialog);
    else
        dialog->exec();
    // The modal loop is over, so nothing of the dialog is still running.
    glyphEditor_ = nullptr;
}

} // namespace orvane
