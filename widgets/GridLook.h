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
// Changes one column's design width of a grid given to fitColumnsToWidth (its
// share of the width) and fits the columns again.
void setColumnDesignWidth(QTableView* grid, int column, int width);

// Draws the picture of a cell (Qt::DecorationRole) centred, each of its pixels
// `zoom` pixels square, scaled down only when it does not fit. The model makes a picture only when it is asked for
// one, so the pictures of the rows painted last are kept here (a few screens'
// worth) and dropped when their rows change or the model is filled anew.
class PictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PictureDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // How many pictures are kept at most.
    static constexpr int kCachedPictures = 512;
    static constexpr int kMinZoom = 1, kMaxZoom = 8;

    int zoom() const { return zoom_; }
    // Clamped to kMinZoom..kMaxZoom; the kept pictures stay, as they are drawn
    // scaled.
    void setZoom(int zoom);

private:
    QImage pictureFor(const QModelIndex& index) const;
    void watch(const QAbstractItemModel* model) const;

    int zoom_ = 1;
    mutable QCache<int, QImage> cache_; // by row
    mutable const QAbstractItemModel* model_ = nullptr;
    mutable std::vector<QMetaObject::Connection> connections_;
};

// Draws a cell's text; a Unicode control picture (U+2400 to U+2421) the cell's
// font has no glyph for is drawn here, as its abbreviation in small letters in
// a thin box, rather than as the font's empty box.
class ControlPictureDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvane
