#include "widgets/GridLook.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// One picture column whose pictures are counted as they are made.
class CountingModel : public QAbstractTableModel {
public:
    int rows = 40;
    mutable int made = 0;
    QRgb colour = 0xFF000000u;

    int rowCount(const QModelIndex& = {}) const override { return rows; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DecorationRole)
            return {};
        ++made;
        QImage p(4, 4, QImage::Format_RGB32);
        p.fill(colour + static_cast<QRgb>(index.row()));
        return p;
    }
    void changeRow(int row) { emit dataChanged(index(row, 0), index(row, 0)); }
    void refill()
    {
        beginResetModel();
        endResetModel();
    }
};

QRgb paintRow(const PictureDelegate& delegate, const CountingModel& model, int row)
{
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    QStyleOptionViewItem option;
    option.rect = target.rect();
    delegate.paint(&painter, option, model.index(row, 0));
    painter.end();
    return target.pixel(10, 10);
}

TEST(PictureDelegate, MakesEachPaintedPictureOnceUntilItsRowChangesOrTheModelIsFilledAnew)
{
    CountingModel model;
    PictureDelegate delegate;
    for (int pass = 0; pass < 3; ++pass)
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(paintRow(delegate, model, row), model.colour + static_cast<QRgb>(row));
    EXPECT_EQ(model.made, 10);

    // A changed row is asked for again, with its new picture; the others are kept.
    model.colour = 0xFF100000u;
    model.changeRow(3);
    EXPECT_EQ(paintRow(delegate, model, 3), 0xFF100003u);
    EXPECT_EQ(paintRow(delegate, model, 4), 0xFF000004u);
    EXPECT_EQ(model.made, 11);

    model.refill();
    EXPECT_EQ(paintRow(delegate, model, 4), 0xFF100004u);
    EXPECT_EQ(model.made, 12);
}

TEST(PictureDelegate, KeepsOnlyAFewScreensOfPictures)
{
    CountingModel model;
    model.rows = 3 * PictureDelegate::kCachedPictures;
    PictureDelegate delegate;
    for (int row = 0; row < model.rows; ++row)
        paintRow(delegate, model, row);
    const int made = model.made;
    paintRow(delegate, model, 0); // scrolled far away: made anew
    EXPECT_EQ(model.made, made + 1);
    paintRow(delegate, model, model.rows - 1); // still kept
    EXPECT_EQ(model.made, made + 1);
}

} // namespace

namespace {

// A few rows of text, one selected: what a grid paints besides its lines.
class TextModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return 6; }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("%1:%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("H%1").arg(section)) : QVariant();
    }
};

QImage paintedGrid(bool styleSheet)
{
    TextModel model;
    QTableView grid;
    grid.setModel(&model);
    applyGridLook(&grid, 1);
    if (styleSheet) {
        grid.setStyle(nullptr);
        grid.setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"));
    }
    grid.resize(260, 160);
    grid.selectRow(2);
    return grid.grab().toImage();
}

} // namespace

// The grid's look is the one a style sheet of silver grid lines gave it, pixel
// for pixel: frame, header, lines, text and selection.
TEST(GridLook, PaintsAsTheSilverGridLineStyleSheetDid)
{
    const QImage now = paintedGrid(false);
    const QImage sheet = paintedGrid(true);
    ASSERT_FALSE(now.isNull());
    ASSERT_EQ(now.size(), sheet.size());
    EXPECT_EQ(now, sheet);
    // The lines are silver indeed: a grid line pixel in the middle of the view.
    int silver = 0;
    for (int x = 0; x < now.width(); ++x)
        silver += (now.pixel(x, now.height() / 2) & 0xFFFFFFu) == 0xC0C0C0u;
    EXPECT_GT(silver, 0);
}
