/*
 * Shows an image map as a drawn picture beside a list and a text dump, and shows the comparison of
 * two images in a separate dialog. The map window draws its picture once from its own copy of the
 * map and lends it to the view by pointer. A range is known everywhere by its index in the map's
 * ranges, which is also its row in the list. Clicks on the picture and row changes in the list
 * both end in ChooseRange, which brings the list into step and reports the font variant.
 */
#include "survey_window/ImageMapWindow.h"

#include "widgets/WindowPlacement.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvane {

MapView::MapView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Image1")); }

// Only the pointer is kept, so the picture must outlive the view's use of it. Null leaves the size
// as it was and paints nothing.
void MapView::setPicture(const MapPicture* picture)
{
    picture_ = picture;
    if (picture_)
        setFixedSize(picture_->image.size());
    update();
}

QSize MapView::sizeHint() const { return picture_ ? picture_->image.size() : QSize(100, 100); }

void MapView::paintEvent(QPaintEvent*)
{
    if (!picture_)
        return;
    QPainter p(this);
    p.drawImage(0, 0, picture_->image);
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (!picture_ || event->button() != Qt::LeftButton)
        return;
    // The picture is drawn unscaled from the view's corner, so the pointer's position serves as a
    // picture position; a negative result means no range lies there.
    const int range = picture_->rangeAt(event->position().toPoint());
    if (range >= 0)
        emit rangeClicked(range);
}

ImageMapWindow::ImageMapWindow(ImageMap map, QWidget* parent) : QWidget(parent, Qt::Window), map_(std::move(map))
{
    setObjectName(QStringLiteral("SurveyForm"));
    setWindowTitle(tr("Карта прошивки"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Drawn from the member, since the parameter has been moved from, and before setPicture, which
    // takes the view's size from it.
    picture_ = drawImageMap(map_);

    Image1 = new MapView;
    Image1->setPicture(&picture_);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(Image1);

    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Row i must stay range i: ChooseRange uses the row as an index, so sorting or filtering this
    // list would choose the wrong range.
    for (std::size_t i = 0; i < map_.ranges.size(); ++i) {
        const MapRange& r = map_.ranges[i];
        // The offset is in hexadecimal, the length in decimal: range 2 at offset 4096 with length
        // 32 ends in "0x1000 +32".
        QString text = QStringLiteral("%1  %2  0x%3 +%4")
                           .arg(i)
                           .arg(rangeLabelText(r), QString::number(r.offset, 16).toUpper())
                           .arg(r.length);
        if (r.pastEnd)
            text += QStringLiteral("  ") + tr("за концом файла");
        if (r.overlaps)
            text += QStringLiteral("  ") + tr("пересекается");
        auto* item = new QListWidgetItem(text, ListBox1);
        item->setForeground(r.pastEnd || r.overlaps ? QColor(0xC0, 0, 0)
                                                    : QColor::fromRgb(rangeKindColour(r.kind)).darker(150));
    }
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(imageMapText(map_));

    auto* side = new QSplitter(Qt::Vertical);
    side->addWidget(ListBox1);
    side->addWidget(Memo1);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(ScrollBox1);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // 860 and 420 add up to the design width of 1280; the splitter scales them to the width it
    // gets.
    split->setSizes({860, 420});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);
    // As large as the screen allows, up to the design, over the main window.
    new WindowFit(this, QSize(1280, 760));
    // The fonts lie in one short stretch of a large image: open on the directory.
    if (!picture_.boxes.empty() && !picture_.boxes.front().empty())
        ScrollBox1->ensureVisible(picture_.boxes.front().front().center().x(),
                                  picture_.boxes.front().front().center().y(), 400, 200);

    // Connected last, so that filling the list cannot report a variant.
    connect(Image1, &MapView::rangeClicked, this, &ImageMapWindow::ChooseRange);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &ImageMapWindow::ChooseRange);
}

// The list sends -1 when it has no current row, which the first check drops.
void ImageMapWindow::ChooseRange(int range)
{
    if (range < 0 || static_cast<std::size_t>(range) >= map_.ranges.size())
        return;
    // True for a click on the picture. Without the blocker, setCurrentRow would call this slot
    // again and the variant would be reported twice.
    if (ListBox1->currentRow() != range) {
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(range);
    }
    const MapRange& r = map_.ranges[static_cast<std::size_t>(range)];
    // A range with a negative font belongs to no font, so it is only selected in the list.
    if (r.font >= 0)
        emit variantChosen(r.font, r.variant);
}

ImageDiffDialog::ImageDiffDialog(const QString& text, std::vector<DiffGlyphSheet> sheets, QWidget* parent)
    : QDialog(parent), sheets_(std::move(sheets))
{
    setObjectName(QStringLiteral("SurveyDiffDialog"));
    setWindowTitle(tr("Сравнение прошивок"));
    // The Close button deletes the dialog too, as accept() honours this attribute, so it must be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    Memo1 = new QPlainTextEdit(text);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* close = new QPushButton(tr("Закрыть"));
    close->setObjectName(QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    if (sheets_.empty()) {
        layout->addWidget(Memo1);
    } else {
        // Each variant's glyphs under its name, old on the left of each cell.
        auto* column = new QWidget;
        auto* glyphs = new QVBoxLayout(column);
        for (const DiffGlyphSheet& sheet : sheets_) {
            auto* title = new QLabel(tr("%1: было слева, стало справа").arg(sheet.variant));
            title->setObjectName(QStringLiteral("GlyphSheetTitle"));
            auto* picture = new QLabel;
            picture->setObjectName(QStringLiteral("GlyphSheet"));
            picture->setPixmap(QPixmap::fromImage(sheet.image));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            glyphs->addWidget(title);
            glyphs->addWidget(picture);
        }
        glyphs->addStretch(1);
        GlyphSheets = new QScrollArea;
        GlyphSheets->setObjectName(QStringLiteral("GlyphSheets"));
        // Handed over once its layout is filled, because the scroll area sizes the column from its
        // hint here.
        GlyphSheets->setWidget(column);
        auto* split = new QSplitter(Qt::Vertical);
        split->addWidget(Memo1);
        split->addWidget(GlyphSheets);
        split->setSizes({240, 300});
        layout->addWidget(split);
    }
    layout->addWidget(close, 0, Qt::AlignRight);
    new WindowFit(this, QSize(760, 560));
}

} // namespace orvane
