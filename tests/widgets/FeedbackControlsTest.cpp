#include "widgets/CharacterMap.h"
#include "widgets/GridLook.h"
#include "widgets/HexSpinBox.h"
#include "widgets/StatusLine.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// How many columns of the line's picture hold dark text.
int inkedColumns(const QImage& image)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                ++n;
                break;
            }
    return n;
}

TEST(StatusLine, ALongMessageIsCutInTheLineAndWholeInItsTooltip)
{
    QWidget window;
    window.resize(300, 200);
    // In a window the layout places the line; here it is placed by hand.
    auto* line = new StatusLine(&window);
    line->setGeometry(0, 180, 300, StatusLine::kHeight);
    const QString path = QStringLiteral("/a/very/long/folder/name/that/goes/on/") + QString(80, QLatin1Char('x')) +
                         QStringLiteral(".s3");
    line->showWritten(path, 1234, true);
    const QString whole = QStringLiteral("Записано: %1, 1234 байт; прошивка обновлена").arg(QFileInfo(path).fileName());
    EXPECT_EQ(line->text(), whole);
    EXPECT_TRUE(line->toolTip().startsWith(whole)) << line->toolTip().toStdString();
    EXPECT_TRUE(line->toolTip().contains(QDir::toNativeSeparators(path)));
    // The window keeps its width whatever the message.
    EXPECT_LE(line->width(), 300);

    // The end of the message stays in sight: the middle is what goes. The
    // line draws what a line showing the cut text draws.
    const QImage drawn = line->grab().toImage();
    EXPECT_GT(inkedColumns(drawn.copy(drawn.width() - 40, 2, 36, drawn.height() - 4)), 5);
    QWidget other;
    other.resize(300, 200);
    auto* shortLine = new StatusLine(&other);
    shortLine->setGeometry(0, 180, 300, StatusLine::kHeight);
    ASSERT_EQ(shortLine->size(), line->size());
    const int room =
        line->contentsRect().width() - 2 * (line->fontMetrics().horizontalAdvance(QLatin1Char(' ')) / 2 + 1);
    const QString cut = line->fontMetrics().elidedText(whole, Qt::ElideMiddle, room);
    ASSERT_NE(cut, whole);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("прошивка обновлена")));
    shortLine->showNote(cut);
    EXPECT_EQ(shortLine->grab().toImage(), drawn);

    line->showRefused(QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(line->text(), QStringLiteral("Не записано: first line second line"));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Не записано: first line\nsecond line"));

    line->showNote(QStringLiteral("Шрифтов нет\nвовсе"));
    EXPECT_EQ(line->text(), QStringLiteral("Шрифтов нет вовсе"));
    EXPECT_EQ(line->toolTip(), QStringLiteral("Шрифтов нет\nвовсе"));

    line->clearMessage();
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_TRUE(line->toolTip().isEmpty());
}

TEST(HexSpinBox, ShowsItsBaseWhenAskedAndReadsDigitsWithOrWithoutIt)
{
    HexSpinBox box;
    box.setRange(0, 255);
    box.setValue(0xAB);
    EXPECT_EQ(box.text(), QStringLiteral("AB"));
    box.setShowsBase(true);
    EXPECT_EQ(box.text(), QStringLiteral("0xAB"));
    EXPECT_EQ(box.value(), 0xAB);
    box.setValue(5);
    EXPECT_EQ(box.text(), QStringLiteral("0x05"));

    struct Typed {
        const char* text;
        int value;
    };
    for (const Typed& t : {Typed{"0x1f", 0x1F}, Typed{"0X2A", 0x2A}, Typed{"7c", 0x7C}, Typed{"0xFF", 0xFF}}) {
        box.findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(&box, QString::fromLatin1(t.text));
        box.interpretText();
        EXPECT_EQ(box.value(), t.value) << t.text;
        EXPECT_EQ(box.text(), QStringLiteral("0x") + QString::number(t.value, 16).toUpper()) << t.text;
    }
    // Out of range or not hexadecimal: refused as it is typed.
    const QAbstractSpinBox& spin = box;
    QString tooBig = QStringLiteral("0x100");
    int pos = 0;
    EXPECT_EQ(spin.validate(tooBig, pos), QValidator::Invalid);
    QString notHex = QStringLiteral("0xG");
    EXPECT_EQ(spin.validate(notHex, pos), QValidator::Invalid);
    QString prefixOnly = QStringLiteral("0x");
    EXPECT_EQ(spin.validate(prefixOnly, pos), QValidator::Intermediate);
}

// The map and the table over one model: one selection, the same current row
// whichever view moves it.
TEST(CharacterMap, SharesTheTableSelectionAndActivatesTheRowClicked)
{
    QStandardItemModel model(20, 3);
    for (int r = 0; r < 20; ++r) {
        model.setData(model.index(r, 0), 0x40 + r);
        QImage glyph(4, 6, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        glyph.setPixel(r % 4, 0, qRgb(0, 0, 0));
        model.setData(model.index(r, 1), glyph, Qt::DecorationRole);
    }
    QWidget window;
    window.resize(400, 300);
    auto* table = new QTableView(&window);
    table->setModel(&model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setGeometry(0, 0, 400, 300);
    auto* map = new CharacterMap(table, 1, 0, &window);
    map->setGeometry(0, 0, 400, 300);
    map->setPictureSize(QSize(4, 6));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(map->selectionModel(), table->selectionModel());
    EXPECT_EQ(map->modelColumn(), 1);

    table->selectionModel()->setCurrentIndex(model.index(5, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(map->selectionModel()->isSelected(model.index(5, 1)));

    // Cells in rows: the sixth cell stands right of the fifth, in its line.
    const QRect fifth = map->visualRect(model.index(4, 1));
    const QRect sixth = map->visualRect(model.index(5, 1));
    EXPECT_EQ(fifth.top(), sixth.top());
    EXPECT_GT(sixth.left(), fifth.left());

    QSignalSpy activated(map, &CharacterMap::rowActivated);
    const QRect ninth = map->visualRect(model.index(8, 1));
    QTest::mouseDClick(map->viewport(), Qt::LeftButton, {}, ninth.center());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 8);
    EXPECT_EQ(table->selectionModel()->currentIndex().row(), 8);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(8, {}));

    // The arrows move from the shared current row, even when the table put it
    // in another column.
    table->selectionModel()->setCurrentIndex(model.index(2, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    map->setFocus();
    QTest::keyClick(map, Qt::Key_Right);
    EXPECT_EQ(table->selectionModel()->currentIndex().row(), 3);
    QTest::keyClick(map, Qt::Key_Return);
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated[1][0].toInt(), 3);

    // The zoom makes the cells bigger.
    const QSize small = map->cellSize();
    map->setZoom(4);
    EXPECT_GT(map->cellSize().height(), small.height());
    // Wider than the code under it, whatever the font.
    map->setPictureSize(QSize(16, 6));
    map->setZoom(8);
    EXPECT_GT(map->cellSize().width(), small.width());
    map->setZoom(99);
    EXPECT_EQ(map->zoom(), CharacterMap::kMaxZoom);
}

} // namespace

namespace {

// A control picture the cell's font has no glyph for is drawn as its
// abbreviation in a box; text the font has is drawn by the style, as before.
TEST(ControlPictureDelegate, DrawsAMissingControlPictureAsItsAbbreviation)
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QString(QChar(0x2409)) + QStringLiteral(" (0x09)"));
    model.setData(model.index(1, 0), QStringLiteral("A (0x41)"));
    QTableView view;
    view.setModel(&model);
    auto* delegate = new ControlPictureDelegate(&view);
    view.setItemDelegate(delegate);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    view.setFont(font);
    const bool fontLacksIt = !QFontMetrics(font).inFontUcs4(0x2409);

    const auto cell = [&](int row, QStyledItemDelegate* painter) {
        QImage image(120, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = image.rect();
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        option.palette.setColor(QPalette::Text, Qt::black);
        option.widget = &view;
        painter->paint(&p, option, model.index(row, 0));
        p.end();
        return image;
    };
    QStyledItemDelegate plain;
    // Text the font has: the same picture as the plain delegate's.
    EXPECT_EQ(cell(1, delegate), cell(1, &plain));
    if (!fontLacksIt)
        GTEST_SKIP() << "the font has the control pictures: the style draws them";
    const QImage drawn = cell(0, delegate);
    EXPECT_NE(drawn, cell(0, &plain));
    // The box: a dark run of pixels along its top edge, wider than one letter.
    int longestRun = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        int run = 0;
        for (int x = 0; x < drawn.width(); ++x) {
            run = qGray(drawn.pixel(x, y)) < 100 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    EXPECT_GE(longestRun, 8);
}

} // namespace
