// The font editor window as a resizable window: the controls anchored to their
// edges, its place kept in the settings file, the zoom of the glyph column and
// the keys of the character grid.
#include "app/Unit1.h"

#include "widgets/GridInput.h"
#include "widgets/GridLook.h"
#include "widgets/WindowPlacement.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeySequence>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kGlyphColumnWidth = 60; // the design width of the picture column
constexpr QSize kDesignedSize(443, 502);
constexpr QPoint kDesignedPlace(265, 105);
constexpr int kColumnWidth = 105; // the right column of buttons

PictureDelegate* picturesOf(QTableView* grid)
{
    return qobject_cast<PictureDelegate*>(grid->itemDelegateForColumn(CharacterList::ColData));
}

} // namespace

void TOrvaneFontEditorMain::createWindowPlacement(const ProfileIni& ini)
{
    createZoomControls();
    connectGridKeys();
    layOutControls();

    auto* placement = new WindowFit(this, kDesignedSize);

    // A file that cannot be read reads as empty: loadSettings says why, and
    // the defaults stand.
    const WindowSettingsValues stored = readWindowSettings(ini);
    settings.Geometry = stored.stringEditor;
    placement->restore(stored.mainWindow.value_or(QRect(kDesignedPlace, kDesignedSize)));
    seGlyphZoom->setValue(stored.glyphZoom);
    SetGlyphZoom(stored.glyphZoom);
    createCharacterMap(stored.characterMap);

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

// The window's rows from the top: the image field, the font list with the
// offset beside it, the variants, then the grid with the status line under it
// and the column of buttons on its right. The grid takes every pixel the
// window grows by; the right column keeps to the right edge, "Выход" to the
// bottom right corner.
void TOrvaneFontEditorMain::layOutControls()
{
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 2, 8, 5);
    window->setSpacing(3);

    auto* imageRow = new QHBoxLayout;
    imageRow->addSpacing(8);
    imageRow->addWidget(imageLabel, 0, Qt::AlignBottom);
    imageRow->addStretch(1);
    imageRow->addWidget(recentImagesButton, 0, Qt::AlignBottom);
    window->addLayout(imageRow);
    window->addWidget(imageField);

    auto* fontRows = new QVBoxLayout;
    fontRows->setSpacing(3);
    auto* listLabelRow = new QHBoxLayout;
    listLabelRow->addSpacing(8);
    listLabelRow->addWidget(fontListLabel);
    fontRows->addLayout(listLabelRow);
    fontRows->addWidget(fontList);
    auto* variantRow = new QHBoxLayout;
    variantRow->addWidget(variantListLabel);
    variantRow->addWidget(variantList);
    variantList->setMinimumWidth(65);
    variantRow->addWidget(readVariantButton);
    readVariantButton->setMinimumWidth(89);
    fontRows->addLayout(variantRow);
    auto* checkRow = new QHBoxLayout;
    checkRow->addSpacing(8);
    checkRow->addWidget(cbUpdateFirmwareFile);
    checkRow->addStretch(1);
    checkRow->addWidget(seGlyphZoom);
    seGlyphZoom->setMinimumWidth(50);
    fontRows->addLayout(checkRow);

    auto* offsetColumn = new QVBoxLayout;
    offsetColumn->setSpacing(2);
    offsetColumn->addWidget(offsetLabel);
    offsetColumn->addWidget(seFontTableOffset, 0, Qt::AlignHCenter);
    seFontTableOffset->setMinimumWidth(97);
    offsetColumn->addWidget(readFontsButton);
    offsetColumn->addStretch(1);
    // As wide as "Прочесть шрифты" needs, so that the check box and the zoom
    // keep their room beside it.
    const int offsetWidth = std::max(readFontsButton->sizeHint().width(), offsetLabel->minimumSizeHint().width());
    offsetLabel->setFixedWidth(offsetWidth);
    readFontsButton->setFixedWidth(offsetWidth);

    auto* fontArea = new QHBoxLayout;
    fontArea->addLayout(fontRows, 1);
    fontArea->addLayout(offsetColumn);
    window->addLayout(fontArea);

    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(2);
    gridColumn->addWidget(grid, 1);
    gridColumn->addWidget(statusLine);

    // The buttons keep their designed heights where the screen has room and
    // give up some where it has not.
    writeButton->setPreferredHeight(65, 34);
    stringEditorButton->setPreferredHeight(33, 25);
    sizeMeter->setMinimumHeight(sizeMeterTitle->sizeHint().height() + sizeMeterText->fontMetrics().height() * 2 + 8);
    sizeMeter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    sizeMeter->setMaximumHeight(74);
    // The gaps between the groups go first.
    const auto gap = [](int height) {
        return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred);
    };
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    buttons->addWidget(writeButton);
    buttons->addWidget(stringEditorButton);
    buttons->addItem(gap(8));
    buttons->addWidget(undoButton);
    buttons->addWidget(redoButton);
    buttons->addItem(gap(8));
    buttons->addWidget(sizeMeter);
    buttons->addItem(gap(4));
    buttons->addWidget(surveyButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    for (QWidget* w : std::initializer_list<QWidget*>{writeButton, stringEditorButton, undoButton, redoButton,
                                                      sizeMeter, surveyButton, exitButton})
        w->setFixedWidth(kColumnWidth);

    auto* body = new QHBoxLayout;
    body->setSpacing(15);
    body->addLayout(gridColumn, 1);
    body->addLayout(buttons);
    window->addLayout(body, 1);
}

// The zoom box stands over the grid's right end, beside the check box.
void TOrvaneFontEditorMain::createZoomControls()
{
    seGlyphZoom = new QSpinBox(this);
    seGlyphZoom->setObjectName(QStringLiteral("seGlyphZoom"));
    seGlyphZoom->setRange(PictureDelegate::kMinZoom, PictureDelegate::kMaxZoom);
    seGlyphZoom->setSuffix(QStringLiteral("×"));
    seGlyphZoom->setToolTip(tr("Масштаб картинок (Ctrl+колесо, Ctrl+плюс, Ctrl+минус)"));
    seGlyphZoom->setAlignment(Qt::AlignRight);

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
    v.characterMap = characterMapAction->isChecked();
    return v;
}

} // namespace orvane
