/*
 * Gives a table the look of a read-only list selected by whole rows, and paints cells that hold a
 * picture. The delegate has the style draw the empty cell first, selection included, then lays the
 * image from the decoration role over it.
 */
#include "app/GridLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace orvane {

void applyGridLook(QTableView* grid, int lines)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(true);
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
    grid->setFrameShape(QFrame::Box);
    grid->setFrameShadow(QFrame::Plain);
    grid->setLineWidth(1);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured once from the grid's current font, so a later font change leaves the rows as they
    // are; a 16-pixel font with 2 lines gives 36 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() * lines + 4);
    grid->setWordWrap(false);
    grid->setTabKeyNavigation(false);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setAlternatingRowColors(false);
}

void PictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Without its icon and text the style paints just the cell's background and state; otherwise
    // the picture would appear twice.
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (image.isNull())
        return;
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    QSize size = image.size();
    // Pictures are shrunk to fit but never enlarged: 40x20 in a 20x20 area becomes 20x10, drawn 5
    // pixels down.
    if (size.width() > cell.width() || size.height() > cell.height())
        size.scale(cell.size(), Qt::KeepAspectRatio);
    const QRect target(cell.x() + (cell.width() - size.width()) / 2, cell.y() + (cell.height() - size.height()) / 2,
                       size.width(), size.height());
    painter->drawImage(target, image);
}

} // namespace orvane
