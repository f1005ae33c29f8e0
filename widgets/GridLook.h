#pragma once

#include <QCache>
#include <QImage>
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
// when it does not fit. The model makes a picture only when it is asked for
// one, so the pictures of the rows painted last are kept here (a few screens'
// worth) and dropped when their rows change or the model is filled anew.
class PictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PictureDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How many pictures are kept at most.
    static constexpr int kCachedPictures = 512;

private:
    QImage pictureFor(const QModelIndex& index) const;
    void watch(const QAbstractItemModel* model) const;

    mutable QCache<int, QImage> cache_; // by row
    mutable const QAbstractItemModel* model_ = nullptr;
    mutable std::vector<QMetaObject::Connection> connections_;
};

} // namespace orvane
