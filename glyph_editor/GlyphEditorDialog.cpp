#include "glyph_editor/GlyphEditorDialog.h"

#include "base/CodePage.h"
#include "operations/FillRange.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FileDrop.h"
#include "widgets/MessageService.h"
#include "widgets/SvgIcon.h"
#include "widgets/WindowPlacement.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QValidator>

#include <algorithm>

namespace orvane {

namespace {

constexpr QSize kDesignedSize(274, 270);
// The magnifier and the gap before it.
constexpr int kZoomRoom = 4 + 206;
// The gap fields have no limits of their own; these keep a drawing within a
// picture that can be allocated.
constexpr int kGapLimit = 999;

// Accepts only characters Windows-1251 has, so that every character typed into
// a character field has the 8-bit code it will be drawn with.
class DesktopCharValidator : public QValidator {
public:
    using QValidator::QValidator;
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

// A speed button of the button strip with its picture from widgets/icons.
QToolButton* speedButton(QWidget* parent, const char* name, const char* picture, const QString& hint, QSize geometry)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(geometry);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    const int iconSide = std::min(geometry.width(), geometry.height()) - 8;
    b->setIconSize(QSize(iconSide, iconSide));
    setSvgIcon(b, QString::fromLatin1(picture), iconSide);
    b->setToolTip(hint);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // The designed width, or the text's own when a translation needs more.
    l->setMinimumWidth(std::max(width, l->sizeHint().width()));
    return l;
}

QLineEdit* characterField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedSize(30, 22);
    e->setMaxLength(1);
    e->setAlignment(Qt::AlignCenter);
    e->setValidator(new DesktopCharValidator(e));
    return e;
}

QSpinBox* gapField(QWidget* parent, const char* name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setFixedSize(50, 22);
    s->setRange(-kGapLimit, kGapLimit);
    s->setAlignment(Qt::AlignCenter);
    return s;
}

} // namespace

std::int32_t largestPointSize(std::int32_t simbolHeight, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t(simbolHeight) * 72 / dotsPerInch);
}

int renderDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 0;
    return dpi > 0 ? dpi : 96;
}

GlyphEditorDialog::GlyphEditorDialog(QWidget* parent, CharacterList* list, SimbolEditorSettings& settings)
    : QDialog(parent), list_(list), settings_(settings)
{
    // The render font normally comes from the font editor window; settings
    // made without one draw in the dialog's own font.
    if (!settings_.RenderFont)
        settings_.RenderFont = designerFont();
    createControls();
    SimbolWidth = 0;
    Loading = false;
    // Centred on the window it is opened from, or where it was closed last.
    fit_ = new WindowFit(this, closedSize_);
    if (settings_.SimbolEditorLeft != 0 && settings_.SimbolEditorTop != 0)
        fit_->restoreFramePosition(QPoint(settings_.SimbolEditorLeft, settings_.SimbolEditorTop));
    setWindowTitle(tr("Редактирование символов"));
    seGapTop->setValue(settings_.GapSettings.Top);
    seGapLeft->setValue(settings_.GapSettings.Left);
    seGapRight->setValue(settings_.GapSettings.Right);
}

GlyphEditorDialog::~GlyphEditorDialog() = default;

void GlyphEditorDialog::createControls()
{
    setObjectName(QStringLiteral("SimbolEditorDlg"));
    setFont(designerFont());
    setFixedSize(kDesignedSize);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    createSimbolControls();
    createNeighbourButtons();
    createGapControls();
    createButtonStrip();
    createRangeControls();
    createZoomControls();
    layOutControls();
    connectHandlers();
    setTabOrders();
}

// The character, its preview and the height.
void GlyphEditorDialog::createSimbolControls()
{
    simbolLabel = label(this, "Label1", tr("Символ:"), 52);
    edSimbol = characterField(this, "edSimbol");
    edSimbol->setFixedWidth(40);
    previewImage = new QLabel(this);
    previewImage->setObjectName(QStringLiteral("Image1"));
    previewImage->setFixedSize(49, 49);
    previewImage->setAlignment(Qt::AlignCenter);
    previewImage->setFrameShape(QFrame::Box);
    previewImage->setStyleSheet(QStringLiteral("QLabel#Image1 { border: 1px solid gray; }"));
    heightLabel = label(this, "Label2", tr("Высота:"), 60);
    seFontHeight = new QSpinBox(this);
    seFontHeight->setObjectName(QStringLiteral("seFontHeight"));
    seFontHeight->setFixedSize(52, 22);
    seFontHeight->setRange(0, 0);
}

// Previous and next character.
void GlyphEditorDialog::createNeighbourButtons()
{
    neighbourPanel = new QFrame(this);
    neighbourPanel->setObjectName(QStringLiteral("Panel2"));
    neighbourPanel->setFixedSize(110, 30);
    neighbourPanel->setFrameShape(QFrame::StyledPanel);
    previousButton = speedButton(neighbourPanel, "SpeedButton6", "previous", tr("Предыдущий символ"), QSize(50, 26));
    nextButton = speedButton(neighbourPanel, "SpeedButton7", "next", tr("Следующий символ"), QSize(50, 26));
}

// The gaps and the smoothing.
void GlyphEditorDialog::createGapControls()
{
    gapsLabel = label(this, "Label3", tr("Отступы"), 80);
    seGapLeft = gapField(this, "seGapLeft");
    gapArrows = new QLabel(this);
    gapArrows->setObjectName(QStringLiteral("Image2"));
    gapArrows->setFixedSize(58, 25);
    setSvgPixmap(gapArrows, QStringLiteral("gap-arrows"), QSize(58, 25));
    seGapRight = gapField(this, "seGapRight");
    seGapRight->setLayoutDirection(Qt::RightToLeft);
    seGapTop = gapField(this, "seGapTop");
    cbSmoothing = new QCheckBox(tr("Сглаживание"), this);
    cbSmoothing->setObjectName(QStringLiteral("cbSmoothing"));
    cbSmoothing->setMinimumSize(108, 20);
    cbSmoothing->setToolTip(tr("Рисовать символы со сглаженными краями (сглаженные точки в шрифт не попадут)"));
    cbSmoothing->setChecked(settings_.RenderFont->styleStrategy() & QFont::PreferAntialias);
}

// The strip of speed buttons on the right, and "Закрыть".
void GlyphEditorDialog::createButtonStrip()
{
    buttonStrip = new QFrame(this);
    buttonStrip->setObjectName(QStringLiteral("Panel1"));
    buttonStrip->setFixedSize(32, 162);
    buttonStrip->setFrameShape(QFrame::StyledPanel);
    openPictureButton = speedButton(buttonStrip, "SpeedButton1", "open-picture",
                                    tr("Загрузить картинку буквы из файла"), QSize(28, 28));
    chooseFontButton = speedButton(buttonStrip, "SpeedButton2", "choose-font", tr("Выбрать шрифт"), QSize(28, 28));
    stripDivider = new QFrame(buttonStrip);
    stripDivider->setObjectName(QStringLiteral("Bevel1"));
    stripDivider->setFixedSize(26, 2);
    stripDivider->setFrameShape(QFrame::HLine);
    stripDivider->setFrameShadow(QFrame::Sunken);
    applyButton = speedButton(buttonStrip, "SpeedButton3", "apply", tr("Применить"), QSize(28, 28));
    applyFontButton =
        speedButton(buttonStrip, "SpeedButton4", "apply-font", tr("Применить выбранный шрифт"), QSize(28, 28));
    restoreButton = speedButton(buttonStrip, "SpeedButton5", "restore", tr("Восстановить"), QSize(28, 28));

    closeButton = speedButton(this, "SpeedButton8", "close", tr("Закрыть"), QSize(29, 29));
}

// The range fill.
void GlyphEditorDialog::createRangeControls()
{
    rangePanel = new QFrame(this);
    rangePanel->setObjectName(QStringLiteral("Panel3"));
    rangePanel->setMinimumSize(232, 98);
    rangePanel->setFrameShape(QFrame::StyledPanel);
    rangeLabel = label(rangePanel, "Label4", tr("Заполнить диапазон кодов"), 200);
    fromCodeLabel = label(rangePanel, "Label8", tr("от"), 18);
    seSimbolFrom = new HexSpinBox(rangePanel);
    seSimbolFrom->setObjectName(QStringLiteral("seSimbolFrom"));
    seSimbolFrom->setFixedSize(56, 22);
    toCodeLabel = label(rangePanel, "Label7", tr("до"), 18);
    seSimbolTo = new HexSpinBox(rangePanel);
    seSimbolTo->setObjectName(QStringLiteral("seSimbolTo"));
    seSimbolTo->setFixedSize(56, 22);
    for (HexSpinBox* s : {seSimbolFrom, seSimbolTo}) {
        s->setRange(0, 255);
        s->setValue(0);
        s->setAlignment(Qt::AlignCenter);
        // Codes are hexadecimal everywhere else in the window ("0x41" in the grid).
        s->setShowsBase(true);
    }
    withLabel = label(rangePanel, "Label9", tr("символами"), 100);
    fromSimbolLabel = label(rangePanel, "Label5", tr("от"), 18);
    edStartSimbol = characterField(rangePanel, "edStartSimbol");
    toSimbolLabel = label(rangePanel, "Label6", tr("до"), 18);
    edEndSimbol = characterField(rangePanel, "edEndSimbol");
    fillButton = new QPushButton(tr("Заполнить"), rangePanel);
    fillButton->setObjectName(QStringLiteral("Button9"));
    fillButton->setMinimumSize(102, 26);
    fillButton->setEnabled(false);
    // Enter in a field must not start a fill.
    fillButton->setAutoDefault(false);
    fillButton->setDefault(false);
}

// The zoomed preview, opened beside the designed area by zoomButton in the free
// corner under the button strip.
void GlyphEditorDialog::createZoomControls()
{
    zoomButton = new QToolButton(this);
    zoomButton->setObjectName(QStringLiteral("SpeedButton9"));
    zoomButton->setFixedSize(29, 29);
    zoomButton->setAutoRaise(true);
    zoomButton->setFocusPolicy(Qt::NoFocus);
    zoomButton->setCheckable(true);
    zoomButton->setIconSize(QSize(21, 21));
    setSvgIcon(zoomButton, QStringLiteral("pixel-zoom"), 21);
    zoomButton->setToolTip(tr("Редактировать по точкам"));
    zoomView = new PixelZoomView(this);
    zoomView->setObjectName(QStringLiteral("ZoomView1"));
    zoomView->setFixedSize(206, 262);
    zoomView->hide();
}

// The character's controls and the range fill on the left, the button strip
// with the magnifier's button and "Закрыть" on the right, the magnifier
// beyond them while it is open. The dialog has one size for each.
void GlyphEditorDialog::layOutControls()
{
    auto* neighbours = new QHBoxLayout(neighbourPanel);
    neighbours->setContentsMargins(3, 2, 3, 2);
    neighbours->setSpacing(4);
    neighbours->addWidget(previousButton);
    neighbours->addWidget(nextButton);

    auto* strip = new QVBoxLayout(buttonStrip);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->setSpacing(2);
    strip->addWidget(openPictureButton);
    strip->addWidget(chooseFontButton);
    strip->addWidget(stripDivider, 0, Qt::AlignHCenter);
    strip->addWidget(applyButton);
    strip->addWidget(applyFontButton);
    strip->addWidget(restoreButton);
    strip->addStretch(1);

    // Each row keeps its own spacing: the fill button stands after the two
    // character fields, not under a column of the code fields.
    auto* range = new QVBoxLayout(rangePanel);
    range->setContentsMargins(4, 3, 4, 6);
    range->setSpacing(2);
    range->addWidget(rangeLabel);
    auto* codes = new QHBoxLayout;
    codes->setSpacing(2);
    codes->addWidget(fromCodeLabel);
    codes->addWidget(seSimbolFrom);
    codes->addSpacing(6);
    codes->addWidget(toCodeLabel);
    codes->addWidget(seSimbolTo);
    codes->addStretch(1);
    range->addLayout(codes);
    range->addWidget(withLabel);
    auto* simbols = new QHBoxLayout;
    simbols->setSpacing(2);
    simbols->addWidget(fromSimbolLabel);
    simbols->addWidget(edStartSimbol);
    simbols->addSpacing(6);
    simbols->addWidget(toSimbolLabel);
    simbols->addWidget(edEndSimbol);
    simbols->addStretch(1);
    simbols->addWidget(fillButton);
    range->addLayout(simbols);

    auto* character = new QGridLayout;
    character->setContentsMargins(4, 2, 0, 0);
    character->setHorizontalSpacing(4);
    character->setVerticalSpacing(2);
    character->addWidget(simbolLabel, 0, 0);
    character->addWidget(edSimbol, 1, 0, Qt::AlignTop);
    character->addWidget(previewImage, 0, 1, 2, 1);
    character->addWidget(heightLabel, 0, 2);
    character->addWidget(seFontHeight, 1, 2, Qt::AlignTop);
    character->addWidget(neighbourPanel, 2, 1, 1, 2);
    character->addWidget(gapsLabel, 3, 0, 1, 2);
    character->addWidget(seGapLeft, 4, 0);
    character->addWidget(gapArrows, 4, 1);
    character->addWidget(seGapRight, 4, 2);
    character->addWidget(seGapTop, 5, 1, Qt::AlignHCenter);
    character->addWidget(cbSmoothing, 5, 2, 1, 2);
    character->setColumnStretch(3, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addLayout(character);
    left->addStretch(1);
    left->addWidget(rangePanel);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(buttonStrip);
    right->addStretch(1);
    right->addWidget(zoomButton, 0, Qt::AlignHCenter);
    right->addSpacing(3);
    right->addWidget(closeButton, 0, Qt::AlignHCenter);

    auto* dialog = new QHBoxLayout(this);
    dialog->setContentsMargins(2, 4, 4, 2);
    dialog->setSpacing(4);
    dialog->addLayout(left);
    dialog->addLayout(right);
    dialog->addWidget(zoomView, 0, Qt::AlignTop);
    // The designed size, or more where this system's fonts need it.
    closedSize_ = kDesignedSize.expandedTo(dialog->minimumSize());
    setFixedSize(closedSize_);
}

// Every control to its handler.
void GlyphEditorDialog::connectHandlers()
{
    connect(edSimbol, &QLineEdit::textChanged, this, &GlyphEditorDialog::edSimbolChange);
    for (QSpinBox* s : {seGapTop, seGapLeft, seGapRight})
        connect(s, &QSpinBox::valueChanged, this, &GlyphEditorDialog::edSimbolChange);
    connect(seFontHeight, &QSpinBox::valueChanged, this, &GlyphEditorDialog::seFontHeightChange);
    connect(cbSmoothing, &QCheckBox::clicked, this, &GlyphEditorDialog::switchSmoothing);
    connect(openPictureButton, &QToolButton::clicked, this, &GlyphEditorDialog::SpeedButton1Click);
    // A picture dropped on the window is loaded as the button loads one.
    acceptFileDrops(
        this, [](const QString& path) { return !QImageReader::imageFormat(path).isEmpty(); },
        [this](const QString& path) { loadPictureFile(path); });
    connect(chooseFontButton, &QToolButton::clicked, this, &GlyphEditorDialog::Button2Click);
    connect(applyButton, &QToolButton::clicked, this, &GlyphEditorDialog::Button4Click);
    connect(applyFontButton, &QToolButton::clicked, this, &GlyphEditorDialog::edSimbolChange);
    connect(restoreButton, &QToolButton::clicked, this, &GlyphEditorDialog::Button5Click);
    connect(previousButton, &QToolButton::clicked, this, [this] { Button7Click(-1); });
    connect(nextButton, &QToolButton::clicked, this, [this] { Button7Click(+1); });
    connect(closeButton, &QToolButton::clicked, this, &GlyphEditorDialog::SpeedButton8Click);
    for (HexSpinBox* s : {seSimbolFrom, seSimbolTo})
        connect(s, &QSpinBox::valueChanged, this, &GlyphEditorDialog::seSimbolFromChange);
    for (QLineEdit* e : {edStartSimbol, edEndSimbol})
        connect(e, &QLineEdit::textChanged, this, &GlyphEditorDialog::seSimbolFromChange);
    connect(fillButton, &QPushButton::clicked, this, &GlyphEditorDialog::Button9Click);
    connect(zoomButton, &QToolButton::clicked, this, &GlyphEditorDialog::toggleMagnifier);
    connect(zoomView, &PixelZoomView::pictureEdited, this, &GlyphEditorDialog::takeMagnifiedEdit);
}

// The designed tab order; the speed buttons are not tab stops.
void GlyphEditorDialog::setTabOrders()
{
    setTabOrder(edSimbol, seFontHeight);
    setTabOrder(seFontHeight, seGapLeft);
    setTabOrder(seGapLeft, seGapRight);
    setTabOrder(seGapRight, seGapTop);
    setTabOrder(seGapTop, cbSmoothing);
    setTabOrder(cbSmoothing, seSimbolFrom);
    setTabOrder(seSimbolFrom, seSimbolTo);
    setTabOrder(seSimbolTo, edStartSimbol);
    setTabOrder(edStartSimbol, edEndSimbol);
    setTabOrder(edEndSimbol, fillButton);
}

void GlyphEditorDialog::SetSimbolHeight(std::int32_t height)
{
    const std::int32_t h = std::max<std::int32_t>(0, height);
    // The range first, so that the value is not cut to the previous row's height.
    seFontHeight->setMaximum(h);
    seFontHeight->setValue(h);
    SimbolHeight = h;
}

void GlyphEditorDialog::showPreview(const QImage& picture, std::int32_t height)
{
    preview_ = picture;
    previewHeight_ = std::max<std::int32_t>(0, height);
    previewImage->setPixmap(preview_.isNull() ? QPixmap() : QPixmap::fromImage(preview_));
    if (zoomView)
        zoomView->setPicture(preview_);
}

void GlyphEditorDialog::SetPicture(const QImage& picture)
{
    SavedPicture = picture.copy();
    // An empty stored picture keeps no height of its own; drawing then uses the
    // row's height rather than 0, which would draw nothing at all.
    showPreview(picture.copy(), picture.isNull() ? SimbolHeight : picture.height());
}

void GlyphEditorDialog::LoadRow(const CharRecord& row)
{
    BeginLoad();
    SimbolIndex = row.Index;
    SimbolFixed = row.Fixed;
    edSimbol->setText(simbolCharacterText(static_cast<std::uint8_t>(row.Index & 0xFF)));
    SetSimbolHeight(row.CharHeight);
    SetSimbolWidth(row.CharWidth);
    const QImage picture = pictureOf(row);
    EndLoad();
    SetPicture(picture);
}

RenderOptions GlyphEditorDialog::renderOptions() const
{
    RenderOptions options;
    options.font = *settings_.RenderFont;
    options.gaps.Top = seGapTop->value();
    options.gaps.Left = seGapLeft->value();
    options.gaps.Right = seGapRight->value();
    options.simbolFixed = SimbolFixed;
    options.simbolWidth = SimbolWidth;
    return options;
}

void GlyphEditorDialog::edSimbolChange()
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

void GlyphEditorDialog::seFontHeightChange()
{
    if (Loading)
        return;
    // A character (em) height, which is what Qt's pixel size is. Qt has no font
    // of height 0: the render font then keeps its size.
    if (seFontHeight->value() > 0)
        settings_.RenderFont->setPixelSize(seFontHeight->value());
    edSimbolChange();
}

void GlyphEditorDialog::switchSmoothing()
{
    QFont::StyleStrategy strategy = settings_.RenderFont->styleStrategy();
    strategy = QFont::StyleStrategy(strategy & ~(QFont::PreferAntialias | QFont::NoAntialias));
    settings_.RenderFont->setStyleStrategy(
        QFont::StyleStrategy(strategy | (cbSmoothing->isChecked() ? QFont::PreferAntialias : QFont::NoAntialias)));
    edSimbolChange();
}

void GlyphEditorDialog::Button2Click()
{
    const QFont start = *settings_.RenderFont;
    std::optional<QFont> chosen;
    if (chooseFont) {
        chosen = chooseFont(start);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this, tr("Шрифт"));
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
    if (font.pointSizeF() > 0)
        pixels = qRound(std::min<qreal>(font.pointSizeF(), limit) * dpi / 72.0);
    // A row lower than one point still gets a font no higher than itself.
    pixels = std::clamp(pixels, 1, std::max(1, SimbolHeight));
    font.setPixelSize(pixels);
    font.setStyleStrategy(settings_.RenderFont->styleStrategy()); // keep the smoothing choice
    *settings_.RenderFont = font;
    seFontHeight->setValue(pixels); // runs seFontHeightChange when it changes the value
    edSimbolChange();
}

void GlyphEditorDialog::SpeedButton1Click()
{
    QString path;
    if (choosePictureFile) {
        path = choosePictureFile();
    } else {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // "*" rather than "*.*", which would hide files without an extension here.
        const QStringList filters = {tr("Все файлы (*)"), tr("Рисунки (*.bmp *.png)")};
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[1]);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (path.isEmpty())
        return;
    loadPictureFile(path);
}

void GlyphEditorDialog::loadPictureFile(const QString& path)
{
    const ImportedPicture imported = importPicture(path, SimbolHeight, SimbolFixed, SimbolWidth);
    switch (imported.outcome) {
    case ImportedPicture::Outcome::TooHigh:
        showNotice(this, tr("Высота картинки не может быть больше высоты шрифта"), tr("Ошибка"), MsgIcon::Error);
        return;
    case ImportedPicture::Outcome::Unreadable:
        showNotice(this,
                   tr("Не удалось загрузить картинку из файла \"%1\": файл не читается или не является "
                      "картинкой BMP или PNG")
                       .arg(path),
                   tr("Ошибка"), MsgIcon::Error);
        return;
    case ImportedPicture::Outcome::Loaded: showPreview(imported.picture, imported.picture.height()); return;
    }
}

void GlyphEditorDialog::Button4Click()
{
    if (!list_)
        return;
    // A drawing 0 rows high has no picture to carry its width: the drawn
    // character's advance and gaps are stored all the same.
    const auto code = fieldCode(edSimbol);
    const bool drawnEmpty = preview_.isNull() && previewHeight_ == 0 && code;
    StoreSimbol(*list_, SimbolIndex, preview_, SimbolFixed, drawnEmpty ? renderedWidth(*code, renderOptions()) : 0);
}

void GlyphEditorDialog::Button5Click()
{
    showPreview(SavedPicture.copy(), SavedPicture.isNull() ? SimbolHeight : SavedPicture.height());
}

void GlyphEditorDialog::Button7Click(int step)
{
    if (!list_ || !list_->isOpen())
        return;
    const auto& rows = list_->records();
    const auto here =
        std::find_if(rows.begin(), rows.end(), [this](const CharRecord& r) { return r.Index == SimbolIndex; });
    if (here == rows.end())
        return;
    const auto target = (here - rows.begin()) + step;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(rows.size()))
        return; // the first or the last row: nowhere to go
    list_->setCurrentRow(static_cast<int>(target));
    LoadRow(list_->at(static_cast<int>(target)));
}

void GlyphEditorDialog::SpeedButton8Click() { close(); }

void GlyphEditorDialog::FormClose()
{
    settings_.GapSettings.Top = seGapTop->value();
    settings_.GapSettings.Left = seGapLeft->value();
    settings_.GapSettings.Right = seGapRight->value();
    settings_.SimbolEditorLeft = x();
    settings_.SimbolEditorTop = y();
}

void GlyphEditorDialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void GlyphEditorDialog::seSimbolFromChange()
{
    const std::uint8_t a = fieldCode(edStartSimbol).value_or(0);
    const std::uint8_t b = fieldCode(edEndSimbol).value_or(0);
    fillButton->setEnabled(a < b && seSimbolFrom->value() < seSimbolTo->value());
}

void GlyphEditorDialog::Button9Click()
{
    const auto start = fieldCode(edStartSimbol);
    if (!start || !fieldCode(edEndSimbol) || !list_)
        return;
    const auto from = static_cast<std::uint8_t>(seSimbolFrom->value());
    const auto to = static_cast<std::uint8_t>(seSimbolTo->value());
    // A long fill shows the busy cursor, and past the delay a progress dialog
    // whose "Отмена" leaves the list as it was.
    DelayedProgress progress(this, tr("Заполнение диапазона…"), to - from + 1, BusyDelayMs);
    progress.shown = ProgressShown;
    ops::FillRangeRequest request;
    request.fromCode = from;
    request.toCode = to;
    request.startSimbol = *start;
    request.simbolHeight = SimbolHeight;
    request.options = renderOptions();
    ops::fillRange(*list_, request,
                   [&progress](std::uint32_t done, std::uint32_t) { return progress.advance(static_cast<int>(done)); });
}

void GlyphEditorDialog::toggleMagnifier()
{
    const bool open = zoomButton->isChecked();
    zoomView->setVisible(open);
    setFixedSize(open ? closedSize_.width() + kZoomRoom : closedSize_.width(), closedSize_.height());
    // Opened at the screen's right edge, the dialog moves left as far as the
    // magnifier needs.
    fit_->fitOnScreen();
    if (open)
        zoomView->setPicture(preview_);
}

void GlyphEditorDialog::takeMagnifiedEdit(const QImage& picture)
{
    // The height stays the one the preview had, as for any other drawing.
    showPreview(picture, previewHeight_);
}

} // namespace orvane
