#pragma once

#include <QCache>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>

class QTableView;

namespace orvane {

// A second view of a table whose rows are characters: a grid of cells, each the
// row's picture (Qt::DecorationRole of the picture column) over its code (the
// code column's number, shown in hexadecimal). It shares the table view's
// selection, so the current row is one for both; the pictures are drawn with
// sharp pixels at the view's zoom. objectName "CharacterMap".
class CharacterMap : public QListView {
    Q_OBJECT
public:
    CharacterMap(QTableView* table, int pictureColumn, int codeColumn, QWidget* parent = nullptr);

    static constexpr int kMinZoom = 1, kMaxZoom = 8;
    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    // The cells are made big enough for the largest picture, `size` before the zoom.
    void setPictureSize(QSize size);
    QSize cellSize() const { return gridSize(); }

    // The row at a point of the viewport, or -1.
    int rowAt(const QPoint& pos) const;

signals:
    // A double click, Enter or F2 on a cell: its row is current.
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void fitCells();
    void followCurrent(const QModelIndex& current);

    int codeColumn_;
    int zoom_ = 1;
    QSize pictureSize_{8, 8};
};

} // namespace orvane
