/*
 * Runs the dialog that edits one character's picture: it renders the character with the chosen
 * font, height and gaps, or takes a picture from a file or from pixel painting. LoadRow fills the
 * fields from a row of the list; later field changes meet in edSimbolChange, and new pictures go
 * through showPreview, which keeps the label, the zoom view and the preview's height in step.
 * While Loading is set, the drawing handlers ignore field changes made by code. Nothing reaches
 * the list until the preview is applied with Button4Click, except for the range fill, which hands
 * the current settings straight to FillRange.
 */
#include "glyph_editor/SimbolEditor.h"

#include "app/ProcessState.h"
#include "base/CodePage.h"
#include "fonts/RangeFill.h"
#include "widgets/MessageService.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QValidator>

#include <algorithm>

namespace orvane {

namespace {

const QString kCaption = QStringLiteral("Редактирование символов");
// Used when no earlier window position has been saved.
constexpr int kDesignedLeft = 354;
constexpr int kDesignedTop = 201;
// The gap fields have no limits of their own; these keep a drawing within a
// picture that can be allocated.
constexpr int kGapLimit = 999;

// Accepts only characters Windows-1251 has, so that every character typed into
// a character field has the 8-bit code it will be drawn with.
class DesktopCharValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Empty input passes the loop and is acceptable, so a field can be cleared. Code 0 is refused,
    // which leaves it free to stand for "no character" in seSimbolFromChange.
    State validate(QString& input, int&) const override
    {
        for (QChar c : input) {
            const auto code = desktopCodeOf(c);
            if (!code || *code == 0)
                return Invalid;
        }
        return Acceptable;
    }
};

// The code of a character field's character, or nothing when it is empty or
// holds a character without a code.
std::optional<std::uint8_t> fieldCode(const QLineEdit* field)
{
    const QString text = field->text();
    if (text.isEmpty())
        return std::nullopt;
    return desktopCodeOf(text.at(0));
}

// --- the small pictures of the buttons, drawn here rather than shipped as files

enum class Picture { OpenPicture, ChooseFont, Apply, ApplyFont, Restore, Previous, Next, Close };

// The crossbar sits at 62% of the height. The legs are 19% of the width in from each side there
// (0.5 * (1 - 0.62)), so a bar from 25% to 75% lies just within them.
void drawLetterA(QPainter& p, QRectF r, const QColor& colour)
{
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF top(r.center().x(), r.top());
    p.drawLine(QPointF(r.left(), r.bottom()), top);
    p.drawLine(top, QPointF(r.right(), r.bottom()));
    p.drawLine(QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.62),
               QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.62));
}

void drawCheck(QPainter& p, QRectF r, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.38, r.bottom());
    path.lineTo(r.right(), r.top());
    p.drawPath(path);
}

// Shapes are placed as fractions of the size, so one drawing serves the different button sizes; a
// few pen widths and insets stay fixed in pixels.
QPixmap drawPicture(Picture kind, int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so it is cleared before the painter starts.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QColor ink(40, 40, 40);
    switch (kind) {
    case Picture::OpenPicture: {
        // A framed picture with a mountain and a sun.
        const QRectF frame(s * 0.1, s * 0.2, s * 0.8, s * 0.65);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(frame);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 60));
        QPainterPath hill;
        hill.moveTo(frame.left() + 1, frame.bottom() - 1);
        hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.35);
        hill.lineTo(frame.left() + frame.width() * 0.7, frame.bottom() - frame.height() * 0.3);
        hill.lineTo(frame.right() - 1, frame.bottom() - 1);
        hill.closeSubpath();
        p.drawPath(hill);
        p.setBrush(QColor(230, 170, 30));
        p.drawEllipse(QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.28), s * 0.08,
                      s * 0.08);
        break;
    }
    case Picture::ChooseFont:
        drawLetterA(p, QRectF(s * 0.15, s * 0.15, s * 0.5, s * 0.7), QColor(20, 60, 160));
        drawLetterA(p, QRectF(s * 0.6, s * 0.5, s * 0.3, s * 0.35), QColor(160, 30, 30));
        break;
    case Picture::Apply:
        drawCheck(p, QRectF(s * 0.15, s * 0.2, s * 0.7, s * 0.6), QColor(20, 140, 40), s * 0.14);
        break;
    case Picture::ApplyFont:
        drawLetterA(p, QRectF(s * 0.1, s * 0.15, s * 0.5, s * 0.7), QColor(20, 60, 160));
        drawCheck(p, QRectF(s * 0.55, s * 0.5, s * 0.35, s * 0.35), QColor(20, 140, 40), s * 0.1);
        break;
    case Picture::Restore: {
        // A counter-clockwise arrow: undo.
        p.setPen(QPen(QColor(30, 90, 170), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        const QRectF arc(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        // Angles are in sixteenths of a degree, positive being counter-clockwise. Starting at
        // twelve o'clock and sweeping 270 degrees clockwise ends at nine o'clock, which leaves the
        // upper left quarter open for the arrow head at the top, pointing left.
        p.drawArc(arc, 90 * 16, -270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        QPolygonF head;
        head << QPointF(s * 0.5, s * 0.05) << QPointF(s * 0.5, s * 0.38) << QPointF(s * 0.3, s * 0.21);
        p.drawPolygon(head);
        break;
    }
    case Picture::Previous:
    case Picture::Next: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        QPolygonF arrow;
        // The two arrows are mirror images: each x of one is 1 - x of the other, as 0.25 and 0.75.
        if (kind == Picture::Previous)
            arrow << QPointF(s * 0.25, s * 0.5) << QPointF(s * 0.7, s * 0.2) << QPointF(s * 0.7, s * 0.8);
        else
            arrow << QPointF(s * 0.75, s * 0.5) << QPointF(s * 0.3, s * 0.2) << QPointF(s * 0.3, s * 0.8);
        p.drawPolygon(arrow);
        break;
    }
    case Picture::Close:
        // An open door.
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(s * 0.2, s * 0.1, s * 0.55, s * 0.8));
        p.setBrush(QColor(150, 95, 45));
        {
            QPolygonF door;
            door << QPointF(s * 0.2, s * 0.1) << QPointF(s * 0.55, s * 0.2) << QPointF(s * 0.55, s * 0.98)
                 << QPointF(s * 0.2, s * 0.9);
            p.drawPolygon(door);
        }
        p.setBrush(ink);
        p.drawEllipse(QPointF(s * 0.47, s * 0.55), s * 0.04, s * 0.04);
        break;
    }
    return pm;
}

// Arrows left, right and down beside the gap fields.
QPixmap drawGapArrows()
{
    // The size equals that of Image2 in createControls, so the arrows are shown unscaled.
    QPixmap pm(58, 25);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(40, 40, 40));
    // left
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawPolygon(QPolygonF() << QPointF(2, 7) << QPointF(8, 3) << QPointF(8, 11));
    // right
    p.drawLine(QPointF(38, 7), QPointF(54, 7));
    p.drawPolygon(QPolygonF() << QPointF(56, 7) << QPointF(50, 3) << QPointF(50, 11));
    // down
    p.drawLine(QPointF(29, 3), QPointF(29, 19));
    p.drawPolygon(QPolygonF() << QPointF(29, 23) << QPointF(25, 17) << QPointF(33, 17));
    return pm;
}

// The parent owns the button. It takes no focus, so a click leaves the keyboard in the field being
// edited.
QToolButton* speedButton(QWidget* parent, const char* name, Picture picture, const QString& hint, QRect geometry)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // Leaves 4 pixels on each side of the shorter edge: a 28 x 28 button gets a 20 pixel icon, a
    // 50 x 26 one gets 18.
    const int iconSide = std::min(geometry.width(), geometry.height()) - 8;
    b->setIconSize(QSize(iconSide, iconSide));
    b->setIcon(QIcon(drawPicture(picture, iconSide)));
    b->setToolTip(hint);
    return b;
}

// The size is in pixels because the controls stand at fixed pixel positions; a point size would
// grow with the screen's resolution and overrun them.
QFont dialogFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

} // namespace

// Converts a height in pixels to whole points, rounding down so that the result is not higher than
// the row: 16 pixels at 96 dots per inch give 12 points, 15 give 11 (from 11.25), and 1 gives 0.
// The product is taken in 64 bits, so a large height cannot overflow it.
std::int32_t largestPointSize(std::int32_t simbolHeight, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t(simbolHeight) * 72 / dotsPerInch);
}

// Falls back to 96 when there is no screen or it reports nothing usable, so callers can divide by
// the result.
int renderDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 0;
    return dpi > 0 ? dpi : 96;
}

TSimbolEditorDlg::TSimbolEditorDlg(QWidget* parent, CharacterList* list) : QDialog(parent), list_(list)
{
    // The render font normally comes from the font editor window; a dialog
    // made without one draws in its own font.
    if (!RenderFont)
        RenderFont = std::make_unique<QFont>(dialogFont());
    // Needs the render font to exist already, because the smoothing box takes its first state from
    // it.
    createControls();
    SimbolWidth = 0;
    Loading = false;
    move(kDesignedLeft, kDesignedTop);
    // Zero in either coordinate counts as no saved position, and the designed place set above
    // stays.
    if (SimbolEditorLeft != 0 && SimbolEditorTop != 0)
        move(SimbolEditorLeft, SimbolEditorTop);
    setWindowTitle(kCaption);
    // Loading is already off, so a changed value runs edSimbolChange; the character field is still
    // empty at this point, so nothing is drawn.
    seGapTop->setValue(GapSettings.Top);
    seGapLeft->setValue(GapSettings.Left);
    seGapRight->setValue(GapSettings.Right);
}

TSimbolEditorDlg::~TSimbolEditorDlg()
{
    // Clears the shared pointer just when it names this dialog, so that destroying one dialog does
    // not drop the pointer to another.
    if (SimbolEditorDlg == this)
        SimbolEditorDlg = nullptr;
}

// Builds the controls at fixed positions and connects them at the end, so the values set on the
// way do not run the handlers. Positions are relative to the parent, so those in the panels count
// from the panel's corner.
void TSimbolEditorDlg::createControls()
{
    setObjectName(QStringLiteral("SimbolEditorDlg"));
    setFont(dialogFont());
    // The size with the zoom view closed; SpeedButton9Click returns to the same numbers.
    setFixedSize(274, 270);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
    };
    auto label = [&](QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, parent);
        place(l, name, left, top, width, 16);
        return l;
    };
    auto characterField = [&](QWidget* parent, const char* name, int left, int top) {
        auto* e = new QLineEdit(parent);
        place(e, name, left, top, 30, 22);
        // One character at most, which is why fieldCode looks at the first alone.
        e->setMaxLength(1);
        e->setAlignment(Qt::AlignCenter);
        e->setValidator(new DesktopCharValidator(e));
        return e;
    };
    auto gapField = [&](const char* name, int left, int top) {
        auto* s = new QSpinBox(this);
        place(s, name, left, top, 50, 22);
        s->setRange(-kGapLimit, kGapLimit);
        s->setAlignment(Qt::AlignCenter);
        return s;
    };

    // The character, its preview and the height.
    Label1 = label(this, "Label1", QStringLiteral("Символ:"), 8, 6, 52);
    edSimbol = characterField(this, "edSimbol", 8, 24);
    edSimbol->setFixedWidth(40);
    Image1 = new QLabel(this);
    place(Image1, "Image1", 62, 6, 49, 49);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { border: 1px solid gray; }"));
    Label2 = label(this, "Label2", QStringLiteral("Высота:"), 120, 6, 60);
    seFontHeight = new QSpinBox(this);
    place(seFontHeight, "seFontHeight", 120, 24, 52, 22);
    // Allows nothing but 0 until SetSimbolHeight brings in a row's height.
    seFontHeight->setRange(0, 0);

    // Previous and next character.
    Panel2 = new QFrame(this);
    place(Panel2, "Panel2", 62, 60, 110, 30);
    Panel2->setFrameShape(QFrame::StyledPanel);
    SpeedButton6 = speedButton(Panel2, "SpeedButton6", Picture::Previous, QStringLiteral("Предыдущий символ"),
                               QRect(3, 2, 50, 26));
    SpeedButton7 =
        speedButton(Panel2, "SpeedButton7", Picture::Next, QStringLiteral("Следующий символ"), QRect(57, 2, 50, 26));

    // The gaps.
    Label3 = label(this, "Label3", QStringLiteral("Отступы"), 8, 96, 80);
    seGapLeft = gapField("seGapLeft", 8, 114);
    Image2 = new QLabel(this);
    place(Image2, "Image2", 62, 112, 58, 25);
    Image2->setPixmap(drawGapArrows());
    seGapRight = gapField("seGapRight", 122, 114);
    // Mirrors the field, which puts its spin buttons on the side next to the arrow picture.
    seGapRight->setLayoutDirection(Qt::RightToLeft);
    seGapTop = gapField("seGapTop", 66, 140);
    cbSmoothing = new QCheckBox(QStringLiteral("Сглаживание"), this);
    place(cbSmoothing, "cbSmoothing", 122, 142, 108, 20);
    cbSmoothing->setToolTip(
        QStringLiteral("Рисовать символы со сглаженными краями (сглаженные точки в шрифт не попадут)"));
    cbSmoothing->setChecked(RenderFont->styleStrategy() & QFont::PreferAntialias);

    // The strip of speed buttons on the right.
    Panel1 = new QFrame(this);
    place(Panel1, "Panel1", 238, 4, 32, 162);
    Panel1->setFrameShape(QFrame::StyledPanel);
    SpeedButton1 = speedButton(Panel1, "SpeedButton1", Picture::OpenPicture,
                               QStringLiteral("Загрузить картинку буквы из файла"), QRect(2, 2, 28, 28));
    SpeedButton2 =
        speedButton(Panel1, "SpeedButton2", Picture::ChooseFont, QStringLiteral("Выбрать шрифт"), QRect(2, 32, 28, 28));
    Bevel1 = new QFrame(Panel1);
    place(Bevel1, "Bevel1", 3, 63, 26, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    SpeedButton3 =
        speedButton(Panel1, "SpeedButton3", Picture::Apply, QStringLiteral("Применить"), QRect(2, 68, 28, 28));
    SpeedButton4 = speedButton(Panel1, "SpeedButton4", Picture::ApplyFont, QStringLiteral("Применить выбранный шрифт"),
                               QRect(2, 98, 28, 28));
    SpeedButton5 =
        speedButton(Panel1, "SpeedButton5", Picture::Restore, QStringLiteral("Восстановить"), QRect(2, 128, 28, 28));

    SpeedButton8 =
        speedButton(this, "SpeedButton8", Picture::Close, QStringLiteral("Закрыть"), QRect(240, 236, 29, 29));

    // The range fill.
    Panel3 = new QFrame(this);
    place(Panel3, "Panel3", 2, 170, 232, 98);
    Panel3->setFrameShape(QFrame::StyledPanel);
    Label4 = label(Panel3, "Label4", QStringLiteral("Заполнить диапазон кодов"), 6, 3, 200);
    Label8 = label(Panel3, "Label8", QStringLiteral("от"), 6, 24, 18);
    seSimbolFrom = new HexSpinBox(Panel3);
    place(seSimbolFrom, "seSimbolFrom", 24, 21, 56, 22);
    Label7 = label(Panel3, "Label7", QStringLiteral("до"), 88, 24, 18);
    seSimbolTo = new HexSpinBox(Panel3);
    place(seSimbolTo, "seSimbolTo", 106, 21, 56, 22);
    for (HexSpinBox* s : {seSimbolFrom, seSimbolTo}) {
        // Both ends cover exactly one byte, so the casts in Button9Click lose nothing.
        s->setRange(0, 255);
        s->setValue(0);
        s->setAlignment(Qt::AlignCenter);
    }
    Label9 = label(Panel3, "Label9", QStringLiteral("символами"), 6, 48, 100);
    Label5 = label(Panel3, "Label5", QStringLiteral("от"), 6, 69, 18);
    edStartSimbol = characterField(Panel3, "edStartSimbol", 24, 66);
    Label6 = label(Panel3, "Label6", QStringLiteral("до"), 62, 69, 18);
    edEndSimbol = characterField(Panel3, "edEndSimbol", 80, 66);
    Button9 = new QPushButton(QStringLiteral("Заполнить"), Panel3);
    place(Button9, "Button9", 122, 64, 102, 26);
    Button9->setEnabled(false);
    // Enter in a field must not start a fill.
    Button9->setAutoDefault(false);
    Button9->setDefault(false);

    // The zoomed preview, opened beside the designed area by SpeedButton9 in
    // the free corner under the button strip.
    SpeedButton9 = new QToolButton(this);
    place(SpeedButton9, "SpeedButton9", 240, 200, 29, 29);
    SpeedButton9->setAutoRaise(true);
    SpeedButton9->setFocusPolicy(Qt::NoFocus);
    SpeedButton9->setCheckable(true);
    SpeedButton9->setIconSize(QSize(21, 21));
    SpeedButton9->setIcon(PixelZoomView::buttonIcon(21));
    SpeedButton9->setToolTip(QStringLiteral("Редактировать по точкам"));
    // Stands at x = 276, beyond the 274 pixel width of the closed dialog; SpeedButton9Click widens
    // the window to uncover it.
    ZoomView1 = new PixelZoomView(this);
    place(ZoomView1, "ZoomView1", 276, 4, 206, 262);
    ZoomView1->hide();

    connect(edSimbol, &QLineEdit::textChanged, this, &TSimbolEditorDlg::edSimbolChange);
    for (QSpinBox* s : {seGapTop, seGapLeft, seGapRight})
        connect(s, &QSpinBox::valueChanged, this, &TSimbolEditorDlg::edSimbolChange);
    connect(seFontHeight, &QSpinBox::valueChanged, this, &TSimbolEditorDlg::seFontHeightChange);
    // clicked, unlike toggled, is not emitted by setChecked, so the font's style changes just when
    // the user acts.
    connect(cbSmoothing, &QCheckBox::clicked, this, &TSimbolEditorDlg::cbSmoothingClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSimbolEditorDlg::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TSimbolEditorDlg::Button2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TSimbolEditorDlg::Button4Click);
    // Draws the character afresh from the current fields and font, which replaces an imported or
    // hand-painted preview.
    connect(SpeedButton4, &QToolButton::clicked, this, &TSimbolEditorDlg::edSimbolChange);
    connect(SpeedButton5, &QToolButton::clicked, this, &TSimbolEditorDlg::Button5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { Button7Click(-1); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { Button7Click(+1); });
    connect(SpeedButton8, &QToolButton::clicked, this, &TSimbolEditorDlg::SpeedButton8Click);
    for (HexSpinBox* s : {seSimbolFrom, seSimbolTo})
        connect(s, &QSpinBox::valueChanged, this, &TSimbolEditorDlg::seSimbolFromChange);
    for (QLineEdit* e : {edStartSimbol, edEndSimbol})
        connect(e, &QLineEdit::textChanged, this, &TSimbolEditorDlg::seSimbolFromChange);
    connect(Button9, &QPushButton::clicked, this, &TSimbolEditorDlg::Button9Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &TSimbolEditorDlg::SpeedButton9Click);
    connect(ZoomView1, &PixelZoomView::pictureEdited, this, &TSimbolEditorDlg::ZoomView1Edited);

    setTabOrder(edSimbol, seFontHeight);
    setTabOrder(seFontHeight, seGapLeft);
    setTabOrder(seGapLeft, seGapRight);
    setTabOrder(seGapRight, seGapTop);
    setTabOrder(seGapTop, cbSmoothing);
    setTabOrder(cbSmoothing, seSimbolFrom);
    setTabOrder(seSimbolFrom, seSimbolTo);
    setTabOrder(seSimbolTo, edStartSimbol);
    setTabOrder(edStartSimbol, edEndSimbol);
    setTabOrder(edEndSimbol, Button9);
}

// Takes over a row's height as both the limit and the value of the height field; a negative height
// becomes 0. With the old limit of 16 still in place, a new height of 24 would be cut to 16.
// Callers that do not want the render font resized by the change must have Loading set, as LoadRow
// does.
void TSimbolEditorDlg::SetSimbolHeight(std::int32_t height)
{
    const std::int32_t h = std::max<std::int32_t>(0, height);
    // The range first, so that the value is not cut to the previous row's height.
    seFontHeight->setMaximum(h);
    seFontHeight->setValue(h);
    SimbolHeight = h;
}

// The one place where the preview changes. The height is passed apart from the picture because an
// empty picture has none, yet the next drawing needs one. A null picture blanks the label.
void TSimbolEditorDlg::showPreview(const QImage& picture, std::int32_t height)
{
    preview_ = picture;
    previewHeight_ = std::max<std::int32_t>(0, height);
    Image1->setPixmap(preview_.isNull() ? QPixmap() : QPixmap::fromImage(preview_));
    // setPicture emits nothing, so handing an edit back to the view it came from does not start a
    // loop.
    if (ZoomView1)
        ZoomView1->setPicture(preview_);
}

// Unlike showPreview alone, this also sets the picture that Button5Click restores. The deep copies
// keep later painting on the preview away from it.
void TSimbolEditorDlg::SetPicture(const QImage& picture)
{
    SavedPicture = picture.copy();
    // An empty stored picture keeps no height of its own; drawing then uses the
    // row's height rather than 0, which would draw nothing at all.
    showPreview(picture.copy(), picture.isNull() ? SimbolHeight : picture.height());
}

// Moves the dialog to another row. Fields are set while Loading is on, since each would otherwise
// redraw and replace the row's stored picture. The picture comes last: when it is empty,
// SetPicture falls back on the SimbolHeight set here.
void TSimbolEditorDlg::LoadRow(const CharRecord& row)
{
    BeginLoad();
    SimbolIndex = row.Index;
    SimbolFixed = row.Fixed;
    // The low byte of the index is the character code: index 0x1C0 shows the character with code
    // 0xC0.
    edSimbol->setText(simbolCharacterText(static_cast<std::uint8_t>(row.Index & 0xFF)));
    SetSimbolHeight(row.CharHeight);
    SetSimbolWidth(row.CharWidth);
    const QImage picture = pictureOf(row);
    EndLoad();
    SetPicture(picture);
}

// Takes a snapshot of the font, the gaps and the current row's width settings; the preview and the
// range fill both draw with it, so they follow the same settings.
RenderOptions TSimbolEditorDlg::renderOptions() const
{
    RenderOptions options;
    options.font = *RenderFont;
    options.gaps.Top = seGapTop->value();
    options.gaps.Left = seGapLeft->value();
    options.gaps.Right = seGapRight->value();
    options.simbolFixed = SimbolFixed;
    options.simbolWidth = SimbolWidth;
    return options;
}

// Draws the preview again from the fields; the font, gap, height and smoothing handlers all end
// here. Without a usable character the old preview stays. The picture height is previewHeight_,
// not the height field, which sets the font size: lowering that field from 16 to 12 asks for a
// smaller font in a picture still 16 high. After an import, previewHeight_ is the imported
// picture's height until a restore or a newly loaded row resets it.
void TSimbolEditorDlg::edSimbolChange()
{
    if (Loading)
        return;
    const auto code = fieldCode(edSimbol);
    if (!code)
        return;
    QImage picture;
    RenderSimbol(picture, previewHeight_, *code, renderOptions());
    showPreview(picture, previewHeight_);
}

// Does nothing while a row is loading, so showing a row's height in the field leaves the render
// font at its size.
void TSimbolEditorDlg::seFontHeightChange()
{
    if (Loading)
        return;
    // A character (em) height, which is what Qt's pixel size is. Qt has no font
    // of height 0: the render font then keeps its size.
    if (seFontHeight->value() > 0)
        RenderFont->setPixelSize(seFontHeight->value());
    edSimbolChange();
}

void TSimbolEditorDlg::cbSmoothingClick()
{
    QFont::StyleStrategy strategy = RenderFont->styleStrategy();
    // The two smoothing flags are opposites, so both are cleared before one is set; the other
    // style flags are kept.
    strategy = QFont::StyleStrategy(strategy & ~(QFont::PreferAntialias | QFont::NoAntialias));
    RenderFont->setStyleStrategy(
        QFont::StyleStrategy(strategy | (cbSmoothing->isChecked() ? QFont::PreferAntialias : QFont::NoAntialias)));
    edSimbolChange();
}

// Lets the user choose a font, fits it to the row's height and draws with it. When chooseFont is
// set it is asked instead of the dialog. No choice leaves the render font untouched.
void TSimbolEditorDlg::Button2Click()
{
    const QFont start = *RenderFont;
    std::optional<QFont> chosen;
    if (chooseFont) {
        chosen = chooseFont(start);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this, QStringLiteral("Шрифт"));
        if (ok)
            chosen = f;
    }
    if (!chosen)
        return;

    // Qt's font dialog cannot limit its sizes: a size above the row's height is
    // brought down afterwards. The render font is kept in pixels from here on.
    const int dpi = renderDotsPerInch();
    const std::int32_t limit = largestPointSize(SimbolHeight, dpi);
    QFont font = *chosen;
    int pixels = font.pixelSize();
    // A font sized in pixels reports a point size of -1 and keeps its pixel size. One sized in
    // points is limited, then converted: 20 points for a 16 pixel row at 96 dots per inch become
    // 12 points, and 12 * 96 / 72 = 16 pixels.
    if (font.pointSizeF() > 0)
        pixels = qRound(std::min<qreal>(font.pointSizeF(), limit) * dpi / 72.0);
    // A row lower than one point still gets a font no higher than itself.
    pixels = std::clamp(pixels, 1, std::max(1, SimbolHeight));
    font.setPixelSize(pixels);
    font.setStyleStrategy(RenderFont->styleStrategy()); // keep the smoothing choice
    *RenderFont = font;
    // The new font has to be in place first, because seFontHeightChange resizes RenderFont itself.
    // For a row of height 0 the field stays at 0 while the font has 1 pixel.
    seFontHeight->setValue(pixels); // runs seFontHeightChange when it changes the value
    // Needed when the size is the same as before, as with another family: the field then signals
    // nothing and the preview would keep the old font.
    edSimbolChange();
}

// Brings in a picture file as the preview. An empty path means the choice was cancelled, and a
// picture that is too high or unreadable gives a notice and leaves the preview alone. When
// choosePictureFile is set it replaces the dialog.
void TSimbolEditorDlg::SpeedButton1Click()
{
    QString path;
    if (choosePictureFile) {
        path = choosePictureFile();
    } else {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // "*" rather than "*.*", which would hide files without an extension here.
        const QStringList filters = {QStringLiteral("All Files (*)"), QStringLiteral("Bitmaps (*.bmp *.png)")};
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[1]);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (path.isEmpty())
        return;

    const ImportedPicture imported = importPicture(path, SimbolHeight, SimbolFixed, SimbolWidth);
    switch (imported.outcome) {
    case ImportedPicture::Outcome::TooHigh:
        showNotice(this, QStringLiteral("Высота картинки не может быть больше высоты шрифта"), QStringLiteral("Ошибка"),
                   MsgIcon::Error);
        return;
    case ImportedPicture::Outcome::Unreadable:
        showNotice(this,
                   QStringLiteral("Не удалось загрузить картинку из файла \"%1\": файл не читается или не является "
                                  "картинкой BMP или PNG")
                       .arg(path),
                   QStringLiteral("Ошибка"), MsgIcon::Error);
        return;
    // Only the preview changes; SavedPicture still holds the row's picture, so Button5Click can
    // undo the import.
    case ImportedPicture::Outcome::Loaded: showPreview(imported.picture, imported.picture.height()); return;
    }
}

// Writes the preview to the row being edited. SavedPicture is not renewed here, so a restore
// afterwards still shows the picture the row was loaded with.
void TSimbolEditorDlg::Button4Click()
{
    if (list_)
        StoreSimbol(*list_, SimbolIndex, preview_, SimbolFixed);
}

// Puts back the loaded picture with the same height rule as SetPicture. The character, gap and
// font settings stay as they are, and the list is not written.
void TSimbolEditorDlg::Button5Click()
{
    showPreview(SavedPicture.copy(), SavedPicture.isNull() ? SimbolHeight : SavedPicture.height());
}

// Moves step rows through the list and loads the row found there. A preview that was not applied
// is dropped, since LoadRow replaces both it and SavedPicture.
void TSimbolEditorDlg::Button7Click(int step)
{
    if (!list_ || !list_->isOpen())
        return;
    const auto& rows = list_->records();
    // Looks the row up by its Index, because a row's position in the list is a separate number and
    // the steps are taken in positions.
    const auto here =
        std::find_if(rows.begin(), rows.end(), [this](const CharRecord& r) { return r.Index == SimbolIndex; });
    if (here == rows.end())
        return;
    // The difference of iterators is signed, so one step back from the first row gives -1 and is
    // caught below.
    const auto target = (here - rows.begin()) + step;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(rows.size()))
        return; // the first or the last row: nowhere to go
    list_->setCurrentRow(static_cast<int>(target));
    LoadRow(list_->at(static_cast<int>(target)));
}

// Closing a visible dialog makes QDialog reject it, which leads to done() and so to FormClose.
void TSimbolEditorDlg::SpeedButton8Click() { close(); }

// Keeps the gaps and the window position outside the dialog, where the constructor of the next one
// picks them up.
void TSimbolEditorDlg::FormClose()
{
    GapSettings.Top = seGapTop->value();
    GapSettings.Left = seGapLeft->value();
    GapSettings.Right = seGapRight->value();
    SimbolEditorLeft = x();
    SimbolEditorTop = y();
}

void TSimbolEditorDlg::done(int result)
{
    // Runs before the base class hides the window, so the position is read while the dialog is
    // still in place.
    FormClose();
    QDialog::done(result);
}

// Enables the fill when both ranges run strictly upwards; equal ends leave it off. A field without
// a character counts as 0, so an empty end field keeps the button disabled. With "А" (0xC0) and
// "Я" (0xDF) the characters pass, and the code fields must then rise as well.
void TSimbolEditorDlg::seSimbolFromChange()
{
    const std::uint8_t a = fieldCode(edStartSimbol).value_or(0);
    const std::uint8_t b = fieldCode(edEndSimbol).value_or(0);
    Button9->setEnabled(a < b && seSimbolFrom->value() < seSimbolTo->value());
}

void TSimbolEditorDlg::Button9Click()
{
    // Checked again because an empty start field counts as 0 in seSimbolFromChange and can leave
    // the button enabled. The end character is just tested for presence; FillRange receives the
    // two row codes and the first character.
    const auto start = fieldCode(edStartSimbol);
    if (!start || !fieldCode(edEndSimbol) || !list_)
        return;
    // Uses the row's own height rather than previewHeight_, so an imported picture of another
    // height does not affect the fill.
    FillRange(*list_, static_cast<std::uint8_t>(seSimbolFrom->value()), static_cast<std::uint8_t>(seSimbolTo->value()),
              *start, SimbolHeight, renderOptions());
}

void TSimbolEditorDlg::SpeedButton9Click()
{
    const bool open = SpeedButton9->isChecked();
    ZoomView1->setVisible(open);
    // The view's right() is its last pixel, 276 + 206 - 1 = 481, so the open width is 486 and
    // leaves 4 pixels beside it. The size is fixed, so it has to be set anew on each switch.
    setFixedSize(open ? ZoomView1->geometry().right() + 5 : 274, 270);
    // Passes the picture once more after the view is shown, which fits the zoom to the viewport
    // again.
    if (open)
        ZoomView1->setPicture(preview_);
}

// Receives the whole picture after each painted change. It becomes the preview just as a drawn one
// does, so it is lost on the next redraw unless applied first.
void TSimbolEditorDlg::ZoomView1Edited(const QImage& picture)
{
    // The height stays the one the preview had, as for any other drawing.
    showPreview(picture, previewHeight_);
}

} // namespace orvane
