/*
 * Shows a table's rows as a grid of pictures with their codes, working on the table's own model
 * and selection model. A delegate paints the cells and keeps recent pictures by row number, so the
 * model's change signals must clear them. Zoom and picture size both end in fitCells(), whose grid
 * size is also the delegate's size hint. Moving the current row in either view scrolls the map,
 * and a double click or key on a cell reports its row.
 */
#include "widgets/CharacterMap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace orvane {

namespace {

// One cell: the picture centred in its upper part, the code under it. The
// pictures of the cells painted last are kept, as the model makes one only
// when asked.
class CellDelegate : public QStyledItemDelegate {
public:
    // The cast is there because a QObject parent must be non-const; the map then deletes the
    // delegate. Each picture is cached at the default cost of 1, so the cache holds up to 1024 of
    // them.
    CellDelegate(const CharacterMap* map, int codeColumn)
        : QStyledItemDelegate(const_cast<CharacterMap*>(map)), map_(map), codeColumn_(codeColumn), cache_(1024)
    {
    }

    void forget() { cache_.clear(); }
    // Both ends are included, as in the model's dataChanged.
    void forget(int from, int to)
    {
        for (int row = from; row <= to; ++row)
            cache_.remove(row);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return map_->cellSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // With the text and icon taken out of a copy, the style draws just the background,
        // selection and focus; the contents are painted below.
        QStyleOptionViewItem opt(option);
        opt.index = index;
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        const int textHeight = option.fontMetrics.height();
        // The code takes its line from the bottom and the picture gets the rest. For a cell
        // covering rows 2 to 21 and a text height of 10, the picture has rows 2 to 11 and the code
        // rows 12 to 21.
        const QRect pictureRoom(cell.left(), cell.top(), cell.width(), cell.height() - textHeight);
        const QImage image = pictureFor(index);
        painter->save();
        if (!image.isNull() && pictureRoom.height() > 0) {
            QSize size = image.size() * map_->zoom();
            // A picture larger than its room is shrunk in proportion: 64 x 64 in a room of 40 x 30
            // becomes 30 x 30. Smaller ones keep their whole-number zoom.
            if (size.width() > pictureRoom.width() || size.height() > pictureRoom.height())
                size.scale(pictureRoom.size(), Qt::KeepAspectRatio);
            const QRect target(pictureRoom.x() + (pictureRoom.width() - size.width()) / 2,
                               pictureRoom.y() + (pictureRoom.height() - size.height()) / 2, size.width(),
                               size.height());
            // Smoothing would blur the enlarged pixels.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter->drawImage(target, image);
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QModelIndex code = index.siblingAtColumn(codeColumn_);
        // At least two digits, more when needed: 10 gives "0A" and 1025 gives "401".
        const QString text =
            QStringLiteral("%1").arg(code.data(Qt::DisplayRole).toLongLong(), 2, 16, QLatin1Char('0')).toUpper();
        const QRect textRoom(cell.left(), cell.bottom() - textHeight + 1, cell.width(), textHeight);
        painter->drawText(textRoom, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, textRoom.width()));
        painter->restore();
    }

private:
    QImage pictureFor(const QModelIndex& index) const
    {
        // A null picture is kept as well, so a row without one does not ask the model again at
        // each paint.
        if (const QImage* kept = cache_.object(index.row()))
            return *kept;
        QImage image = index.data(Qt::DecorationRole).value<QImage>();
        // The cache owns the copy and may delete it on a later insert, so callers get a QImage by
        // value, whose shared data stays valid.
        cache_.insert(index.row(), new QImage(image));
        return image;
    }

    const CharacterMap* map_;
    int codeColumn_;
    // Keyed by row and holding unzoomed pictures: a zoom change can leave it alone, while moved
    // rows make its keys wrong.
    mutable QCache<int, QImage> cache_;
};

} // namespace

CharacterMap::CharacterMap(QTableView* table, int pictureColumn, int codeColumn, QWidget* parent)
    : QListView(parent), codeColumn_(codeColumn)
{
    setObjectName(QStringLiteral("CharacterMap"));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    auto* cells = new CellDelegate(this, codeColumn);
    setItemDelegate(cells);
    // The model has to be set before the selection model, since Qt refuses a selection model that
    // belongs to a different model. The table must therefore have its model by now; one given to
    // it later is not followed here.
    setModel(table->model());
    setModelColumn(pictureColumn);
    // One selection for both views: the current row is the table's.
    QItemSelectionModel* own = selectionModel();
    setSelectionModel(table->selectionModel());
    // setSelectionModel() does not delete the one it replaces.
    delete own;

    QAbstractItemModel* model = table->model();
    // The column is not looked at: a change anywhere in a row drops its picture.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [cells](const QModelIndex& from, const QModelIndex& to) { cells->forget(from.row(), to.row()); });
    connect(model, &QAbstractItemModel::modelReset, this, [cells] { cells->forget(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [cells] { cells->forget(); });
    // Inserting or removing shifts the rows after it, so the whole cache goes and not just the
    // rows named.
    connect(model, &QAbstractItemModel::rowsInserted, this, [cells] { cells->forget(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [cells] { cells->forget(); });
    // Connected after the swap, so this listens to the shared selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { followCurrent(current); });
    fitCells();
}

void CharacterMap::setZoom(int zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    fitCells();
}

void CharacterMap::setPictureSize(QSize size)
{
    // At least 1 x 1, so an empty or invalid size still gives a usable grid.
    pictureSize_ = size.expandedTo(QSize(1, 1));
    fitCells();
}

void CharacterMap::fitCells()
{
    const QFontMetrics fm = fontMetrics();
    // Room for the code "FFFF" under the picture, and a pixel around both.
    const int width = std::max(pictureSize_.width() * zoom_, fm.horizontalAdvance(QStringLiteral("FFFF"))) + 8;
    // The 8 extra pixels cover the delegate's margin of 2 on each side and leave 4 over. A picture
    // 16 high at zoom 2 with a font height of 15 gives 32 + 15 + 8 = 55.
    const int height = pictureSize_.height() * zoom_ + fm.height() + 8;
    setGridSize(QSize(width, height));
    doItemsLayout();
    viewport()->update();
}

void CharacterMap::followCurrent(const QModelIndex& current)
{
    // A hidden map is not scrolled. The current cell may be in another column of the table, hence
    // the step to this view's column.
    if (current.isValid() && isVisible())
        scrollTo(current.siblingAtColumn(modelColumn()));
}

int CharacterMap::rowAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

void CharacterMap::keyPressEvent(QKeyEvent* event)
{
    // The table keeps its current cell in another column: the arrows move from
    // this view's cell of the same row.
    const QModelIndex current = currentIndex();
    // NoUpdate moves the current cell without touching the selected rows.
    if (current.isValid() && current.column() != modelColumn())
        selectionModel()->setCurrentIndex(current.siblingAtColumn(modelColumn()), QItemSelectionModel::NoUpdate);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (currentIndex().isValid()) {
            emit rowActivated(currentIndex().row());
            return;
        }
        // With no current cell the key goes to the list view like any other.
        break;
    default: break;
    }
    QListView::keyPressEvent(event);
}

void CharacterMap::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    if (row < 0) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    // The row is made current and selected before the signal, so a receiver can rely on the shared
    // selection.
    selectionModel()->setCurrentIndex(model()->index(row, modelColumn()),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit rowActivated(row);
}

} // namespace orvane
