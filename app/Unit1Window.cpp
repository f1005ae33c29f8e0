// The font editor window as a resizable window: the controls anchored to their
// edges, its place kept in the settings file, the zoom of the glyph column and
// the keys of the character grid.
#include "app/Unit1.h"

#include "widgets/GridInput.h"
#include "widgets/GridLook.h"
#include "widgets/WindowPlacement.h"

#include <QHeaderView>
#include <QKeySequence>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kGlyphColumnWidth = 60; // the design width of the picture column

PictureDelegate* picturesOf(QTableView* grid)
{
    return qobject_cast<PictureDelegate*>(grid->itemDelegateForColumn(CharacterList::ColData));
}

} // namespace

void TOrvaneFontEditorMain::createWindowPlacement()
{
    createZoomControls();
    connectGridKeys();

    auto* placement = new AnchoredWindow(this);
    placement->anchor(imageField, AnchorLeft | AnchorTop | AnchorRight);
    placement->anchor(fontList, AnchorLeft | AnchorTop | AnchorRight);
    for (QWidget* w : std::initializer_list<QWidget*>{recentImagesButton, offsetLabel, seFontTableOffset,
                                                      readFontsButton, seGlyphZoom, writeButton, stringEditorButton,
                                                      undoButton, redoButton, sizeMeter, surveyButton})
        placement->anchor(w, kAnchorTopRight);
    placement->anchor(exitButton, kAnchorBottomRight);
    placement->anchor(grid, kAnchorAll);

    // A file that cannot be read reads as empty: loadSettings says why, and
    // the defaults stand.
    const WindowSettingsValues stored = readWindowSettings(ProfileIni::load(settings.SettingsPath).profile);
    settings.Geometry = stored.stringEditor;
    placement->restore(stored.mainWindow);
    seGlyphZoom->setValue(stored.glyphZoom);
    SetGlyphZoom(stored.glyphZoom);

    // Every push button is reached by Tab; the history buttons only by Tab, so
    // that a click leaves the focus in the grid.
    undoButton->setFocusPolicy(Qt::TabFocus);
    redoButton->setFocusPolicy(Qt::TabFocus);
    setTabOrder(grid, seGlyphZoom);
    setTabOrder(seGlyphZoom, cbUpdateFirmwareFile);
    setTabOrder(exitButton, undoButton);
    setTabOrder(undoButton, redoButton);
    setTabOrder(redoButton, surveyButton);
}

// The zoom box stands over the grid's right end, between the check box and
// "Прочесть шрифты".
void TOrvaneFontEditorMain::createZoomControls()
{
    seGlyphZoom = new QSpinBox(this);
    seGlyphZoom->setObjectName(QStringLiteral("seGlyphZoom"));
    seGlyphZoom->setRange(PictureDelegate::kMinZoom, PictureDelegate::kMaxZoom);
    seGlyphZoom->setSuffix(QStringLiteral("×"));
    seGlyphZoom->setToolTip(tr("Масштаб картинок (Ctrl+колесо, Ctrl+плюс, Ctrl+минус)"));
    seGlyphZoom->setAlignment(Qt::AlignRight);
    seGlyphZoom->setGeometry(263, 134, 50, 21);

    zoomInAction = new QAction(tr("Крупнее"), this);
    zoomInAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = new QAction(tr("Мельче"), this);
    zoomOutAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    for (QAction* a : {zoomInAction, zoomOutAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    connect(seGlyphZoom, &QSpinBox::valueChanged, this, &TOrvaneFontEditorMain::SetGlyphZoom);
    connect(zoomInAction, &QAction::triggered, this, [this] { seGlyphZoom->stepUp(); });
    connect(zoomOutAction, &QAction::triggered, this, [this] { seGlyphZoom->stepDown(); });
    onGridCtrlWheel(grid, [this](int steps) { seGlyphZoom->setValue(seGlyphZoom->value() + steps); });
    // A new variant may be taller or wider.
    connect(characters, &QAbstractItemModel::modelReset, this, &TOrvaneFontEditorMain::fitRowsToZoom);
}

// Enter and F2 open the glyph editor on the current row, as a double click
// does; Delete offers to reduce it, as the pop-up menu's "Удалить символ".
void TOrvaneFontEditorMain::connectGridKeys()
{
    onGridKeys(grid, [this](int key) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2: DBGridPro1DblClick(); return true;
        case Qt::Key_Delete:
            if (characters->isOpen() && characters->recordCount() > 0)
                N1Click();
            return true;
        default: return false;
        }
    });
}

void TOrvaneFontEditorMain::SetGlyphZoom(int zoom)
{
    PictureDelegate* pictures = picturesOf(grid);
    if (!pictures)
        return;
    pictures->setZoom(zoom);
    if (seGlyphZoom->value() != pictures->zoom())
        seGlyphZoom->setValue(pictures->zoom());
    fitRowsToZoom();
}

void TOrvaneFontEditorMain::fitRowsToZoom()
{
    const PictureDelegate* pictures = picturesOf(grid);
    const int zoom = pictures ? pictures->zoom() : 1;
    int glyphWidth = 0;
    for (const CharRecord& r : characters->records())
        glyphWidth = std::max(glyphWidth, static_cast<int>(r.CharWidth));
    const int glyphHeight = fontSession.LoadedHeader.Height();
    // Two text lines, as the grid is designed, or the zoomed picture and a
    // pixel of room on each side.
    const int textRows = grid->fontMetrics().height() * 2 + 4;
    grid->verticalHeader()->setDefaultSectionSize(std::max(textRows, glyphHeight * zoom + 4));
    setColumnDesignWidth(grid, CharacterList::ColData, std::max(kGlyphColumnWidth, glyphWidth * zoom + 4));
    grid->viewport()->update();
}

WindowSettingsValues TOrvaneFontEditorMain::windowSettings() const
{
    WindowSettingsValues v;
    v.mainWindow = isMaximized() ? normalGeometry() : geometry();
    v.stringEditor = settings.Geometry;
    v.glyphZoom = seGlyphZoom->value();
    return v;
}

} // namespace orvane
