// The character map: the loaded variant's characters as glyph cells, shown in
// the grid's place and sharing its rows and current row.
#include "app/FontEditorWindow.h"

#include "widgets/GridInput.h"
#include "widgets/GridLook.h"

#include <QEvent>
#include <QKeySequence>

#include <algorithm>

namespace orvane {

namespace {

// Keeps the map on the grid's place whatever moves or resizes the grid, so
// that the window's own placement of the grid places the map too.
class CoverGrid : public QObject {
public:
    CoverGrid(QWidget* grid, QWidget* map) : QObject(map), grid_(grid), map_(map)
    {
        grid->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() { map_->setGeometry(grid_->geometry()); }
    QWidget* grid_;
    QWidget* map_;
};

} // namespace

void FontEditorWindow::createCharacterMap(bool shown)
{
    characterMap = new CharacterMap(grid, CharacterList::ColData, CharacterList::ColIndex, this);
    characterMap->setContextMenuPolicy(Qt::CustomContextMenu);
    characterMap->hide();
    new CoverGrid(grid, characterMap);

    characterMapAction = new QAction(tr("Карта символов"), this);
    characterMapAction->setObjectName(QStringLiteral("CharacterMapAction"));
    characterMapAction->setCheckable(true);
    characterMapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    characterMapAction->setShortcutContext(Qt::WindowShortcut);
    characterMapAction->setToolTip(tr("Показать символы картой глифов вместо таблицы (Ctrl+M)"));
    addAction(characterMapAction);
    gridMenu->addSeparator();
    gridMenu->addAction(characterMapAction);

    connect(characterMapAction, &QAction::toggled, this, &FontEditorWindow::ShowCharacterMap);
    connect(characterMap, &CharacterMap::rowActivated, this, [this](int row) {
        setCurrentRow(row);
        DBGridPro1DblClick();
    });
    connect(characterMap, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu->popup(characterMap->viewport()->mapToGlobal(pos)); });
    onGridKeys(characterMap, [this](int key) {
        if (key != Qt::Key_Delete)
            return false;
        if (characters->isOpen() && characters->recordCount() > 0)
            N1Click();
        return true;
    });
    onGridCtrlWheel(characterMap, [this](int steps) { seGlyphZoom->setValue(seGlyphZoom->value() + steps); });
    const auto fitPictures = [this] {
        // From the rows: the list is filled before the variant's header is kept.
        int width = 1, height = 1;
        for (const CharRecord& r : characters->records()) {
            width = std::max(width, static_cast<int>(r.CharWidth));
            height = std::max(height, static_cast<int>(r.CharHeight));
        }
        characterMap->setPictureSize(QSize(width, height));
    };
    connect(characters, &QAbstractItemModel::modelReset, this, fitPictures);
    fitPictures();
    characterMap->setZoom(seGlyphZoom->value());
    connect(seGlyphZoom, &QSpinBox::valueChanged, characterMap, &CharacterMap::setZoom);

    characterMapAction->setChecked(shown);
}

void FontEditorWindow::ShowCharacterMap(bool shown)
{
    if (characterMapAction->isChecked() != shown)
        characterMapAction->setChecked(shown); // comes back here through toggled
    const bool hadFocus = grid->hasFocus() || characterMap->hasFocus();
    characterMap->setVisible(shown);
    if (shown)
        characterMap->raise();
    // The view underneath takes no focus while it is covered.
    grid->setFocusPolicy(shown ? Qt::NoFocus : Qt::StrongFocus);
    if (shown && grid->selectionModel()->currentIndex().isValid())
        characterMap->scrollTo(grid->selectionModel()->currentIndex().siblingAtColumn(CharacterList::ColData));
    if (hadFocus)
        (shown ? static_cast<QWidget*>(characterMap) : grid)->setFocus();
}

} // namespace orvane
