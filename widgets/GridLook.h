#pragma once

#include <QStyledItemDelegate>

#include <vector>

class QTableView;

namespace orvane {

// The light look both data grids share: read-only, whole rows selected, silver
// grid lines, a flat frame, rows `lines` text lines high.
void applyGridLook(QTableView* grid, int lines);

// Keeps the visible columns at the given design widths, scaled together so that
// they fill the grid's width (hidden columns keep no room).
void fitColumnsToWidth(QTableView* grid, std::vector<int> designWidths);

// Draws the picture of a cell (Qt::DecorationRole) centred, scaled down only
// when it does not fit.
class PictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvane
