/*
 * Gives a table its look, shares its width out among the columns and draws picture cells. The
 * style and the column fitter are children of the grid and go with it. When a picture cell is
 * painted, paint() asks pictureFor(), which first lets watch() follow the index's model and then
 * answers from the cache or from the model; signals from that model drop what has gone stale.
 */
#include "widgets/GridLook.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QTableView>

namespace orvane {

namespace {

// The application's style, but for the colour of a table's grid lines.
class SilverGridLines : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint travels as an int; the cast keeps the colour's bits, and the table reads them
        // back as a QRgb.
        if (hint == SH_Table_GridLineColor)
            return static_cast<int>(kSilver);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static constexpr QRgb kSilver = 0xFFC0C0C0u; // CSS "silver"
};

} // namespace

void applyGridLook(QTableView* grid, int lines)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(true);
    // Silver grid lines through the style's own hint rather than a style
    // sheet: a style sheet makes every part of the grid go through its rules,
    // which costs the main window a tenth of its start-up.
    auto* style = new SilverGridLines;
    // setStyle() takes no ownership, so the grid is made the parent to delete the style.
    style->setParent(grid);
    grid->setStyle(style);
    grid->setFrameShape(QFrame::Box);
    grid->setFrameShadow(QFrame::Plain);
    grid->setLineWidth(1);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With a font 16 pixels high and two lines a row gets 16 * 2 + 4 = 36 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() * lines + 4);
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setAlternatingRowColors(false);
}

namespace {

class ColumnFitter : public QObject {
public:
    ColumnFitter(QTableView* grid, std::vector<int> widths) : QObject(grid), grid_(grid), widths_(std::move(widths))
    {
        grid->viewport()->installEventFilter(this);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->horizontalHeader()->setHighlightSections(false);
        grid->horizontalHeader()->setSectionsClickable(false);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

    void setWidth(int column, int width)
    {
        if (column < 0 || column >= static_cast<int>(widths_.size()))
            return;
        widths_[column] = width;
        fit();
    }

private:
    // Widths 100, 200 and 100 in 1000 pixels give 250, 500 and 250; three equal ones in 100 give
    // 33, 33 and 34, as the last visible column takes what rounding left over. Hiding a column
    // does not call this: the room is shared anew at the next resize or setWidth().
    void fit()
    {
        int total = 0;
        int lastVisible = -1;
        for (int c = 0; c < static_cast<int>(widths_.size()); ++c)
            if (!grid_->isColumnHidden(c)) {
                total += widths_[c];
                lastVisible = c;
            }
        const int available = grid_->viewport()->width();
        // Without a visible column total is 0 and could not be divided by.
        if (total <= 0 || available <= 0)
            return;
        int used = 0;
        for (int c = 0; c < static_cast<int>(widths_.size()); ++c) {
            if (grid_->isColumnHidden(c))
                continue;
            const int w = c == lastVisible ? available - used : widths_[c] * available / total;
            grid_->setColumnWidth(c, std::max(w, 8));
            used += w;
        }
    }

    QTableView* grid_;
    std::vector<int> widths_;
};

} // namespace

void fitColumnsToWidth(QTableView* grid, std::vector<int> designWidths)
{
    new ColumnFitter(grid, std::move(designWidths));
}

void setColumnDesignWidth(QTableView* grid, int column, int width)
{
    // The fitter has no meta-object of its own, so findChild would take any child.
    for (QObject* child : grid->children())
        if (auto* fitter = dynamic_cast<ColumnFitter*>(child))
            fitter->setWidth(column, width);
}

PictureDelegate::PictureDelegate(QObject* parent) : QStyledItemDelegate(parent), cache_(kCachedPictures) {}

void PictureDelegate::setZoom(int zoom) { zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom); }

// Called before each cache lookup, because the cache knows rows only by number: pictures kept from
// another model would pass for this one's.
void PictureDelegate::watch(const QAbstractItemModel* model) const
{
    if (model == model_)
        return;
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    cache_.clear();
    model_ = model;
    if (!model)
        return;
    auto* self = const_cast<PictureDelegate*>(this);
    // Rows that come, go or move shift the numbers of others, so the whole cache goes, not single
    // rows.
    const auto forget = [self] { self->cache_.clear(); };
    connections_ = {
        connect(model, &QAbstractItemModel::dataChanged, self,
                [self](const QModelIndex& from, const QModelIndex& to) {
                    for (int row = from.row(); row <= to.row(); ++row)
                        self->cache_.remove(row);
                }),
        connect(model, &QAbstractItemModel::modelReset, self, forget),
        connect(model, &QAbstractItemModel::rowsInserted, self, forget),
        connect(model, &QAbstractItemModel::rowsRemoved, self, forget),
        connect(model, &QAbstractItemModel::rowsMoved, self, forget),
        connect(model, &QAbstractItemModel::layoutChanged, self, forget),
        connect(model, &QObject::destroyed, self,
                [self] {
                    self->cache_.clear();
                    // Forgotten, so that a later model at the same address is not taken for this
                    // one and left unwatched.
                    self->model_ = nullptr;
                    self->connections_.clear();
                }),
    };
}

QImage PictureDelegate::pictureFor(const QModelIndex& index) const
{
    watch(index.model());
    // The cache owns the picture and may delete it at a later insert; the copy handed out shares
    // the pixels and outlives it.
    if (const QImage* kept = cache_.object(index.row()))
        return *kept;
    QImage image = index.data(Qt::DecorationRole).value<QImage>();
    // Each picture costs 1, so the cache's limit counts pictures. A null one is kept too, which
    // spares asking the model again. The key is the row alone, so a delegate can serve only one
    // picture column.
    cache_.insert(index.row(), new QImage(image));
    return image;
}

void PictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cell's frame and selection only: initStyleOption() would ask the
    // model for the picture on every paint.
    QStyleOptionViewItem opt(option);
    opt.index = index;
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QImage image = pictureFor(index);
    if (image.isNull())
        return;
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    QSize size = image.size() * zoom_;
    // A 16 x 16 glyph at zoom 3 wants 48 x 48; in a 40 x 30 cell it shrinks to 30 x 30 and then
    // sits 5 pixels from the left.
    if (size.width() > cell.width() || size.height() > cell.height())
        size.scale(cell.size(), Qt::KeepAspectRatio);
    const QRect target(cell.x() + (cell.width() - size.width()) / 2, cell.y() + (cell.height() - size.height()) / 2,
                       size.width(), size.height());
    // Sharp pixels at every zoom: the picture is a glyph, not a photograph.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, image);
    painter->restore();
}

} // namespace orvane
