// The image map window and the diff of the image against another file, opened
// from the main window; a range chosen on the map selects its font and variant.
#include "app/ImageSurvey.h"

#include "operations/DiffImages.h"
#include "operations/MapImage.h"
#include "survey_window/ImageMapWindow.h"
#include "widgets/MessageService.h"

#include <QFileDialog>
#include <QMenu>
#include <QProxyStyle>

#include <algorithm>

namespace orvane {

namespace {

// The application's style for a push button with a menu, but without the
// menu's arrow and the room it takes.
class MenuButtonWithoutArrow : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_MenuButtonIndicator ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_IndicatorArrowDown)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The string area is the one the string editor starts with (the request's
// own); the strings are shown through the settings' table when it loads.
template <typename Request> Request surveyRequest(const HexSpinBox* offset, const QString& tablePath)
{
    Request r;
    const auto v = static_cast<std::int64_t>(offset->value());
    r.directoryOffset = static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, UINT32_MAX));
    r.table = ops::SurveyTable{tablePath, false};
    return r;
}

} // namespace

ImageSurvey::ImageSurvey(QWidget* window, FontSource& source, const MainWindowSettings& settings)
    : QObject(window), window_(window), source_(source), settings_(settings)
{
    // Under the size meter, above "Выход".
    surveyButton = new QPushButton(tr("Карта прошивки"), window);
    surveyButton->setObjectName(QStringLiteral("Button7"));
    auto* menu = new QMenu(surveyButton);
    mapAction = menu->addAction(tr("Карта прошивки"));
    mapAction->setObjectName(QStringLiteral("N5"));
    compareAction = menu->addAction(tr("Сравнить с…"));
    compareAction->setObjectName(QStringLiteral("N6"));
    surveyButton->setMenu(menu);
    // The menu's arrow would take the room the caption needs. Left out by the
    // style rather than a style sheet, which would cost the window's start-up
    // more than this whole row of controls.
    auto* noArrow = new MenuButtonWithoutArrow;
    noArrow->setParent(surveyButton);
    surveyButton->setStyle(noArrow);
    connect(mapAction, &QAction::triggered, this, &ImageSurvey::showImageMap);
    connect(compareAction, &QAction::triggered, this, &ImageSurvey::compareWithImage);
}

void ImageSurvey::showImageMap()
{
    auto request = surveyRequest<ops::MapImageRequest>(source_.seFontTableOffset, settings_.TranslationTablePath);
    request.imagePath = source_.imageField->fileName();
    ops::MapImageOutcome outcome = ops::mapImage(request);
    if (!outcome.done()) {
        showNotice(window_, outcome.text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    auto* form = new ImageMapWindow(std::move(outcome.map), window_);
    connect(form, &ImageMapWindow::variantChosen, this, &ImageSurvey::SurveyVariantChosen);
    form->show();
}

void ImageSurvey::SurveyVariantChosen(int font, int variant)
{
    // The map counts the fonts as the font list does; a list not read yet (or
    // read from another directory) is read first.
    if (font >= source_.fontList->count()) {
        source_.Button3Click();
        if (font >= source_.fontList->count())
            return;
    }
    source_.fontList->setCurrentIndex(font);
    source_.ComboBox1Change();
    const int item = source_.variantList->findText(QString::number(variant));
    if (item < 0)
        return;
    source_.variantList->setCurrentIndex(item);
    source_.cbFontVariantsChange();
}

void ImageSurvey::compareWithImage()
{
    const QString other = chooseOther_
                              ? chooseOther_()
                              : QFileDialog::getOpenFileName(window_, tr("Сравнить с…"), source_.imageField->fileName(),
                                                             tr("Файлы прошивки (*.bin);;Все файлы (*)"));
    if (!other.isEmpty())
        ShowImageDiff(other);
}

// What changed since `otherPath`: the chosen file is the old side, the image
// in the field the new one, so the user's own edits read forwards.
void ImageSurvey::ShowImageDiff(const QString& otherPath)
{
    auto request = surveyRequest<ops::DiffImagesRequest>(source_.seFontTableOffset, settings_.TranslationTablePath);
    request.pathA = otherPath;
    request.pathB = source_.imageField->fileName();
    const ops::DiffImagesOutcome outcome = ops::diffImages(request);
    if (!outcome.done()) {
        showNotice(window_, outcome.text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    std::vector<DiffGlyphSheet> sheets;
    for (const VariantDiff& v : outcome.diff.variants) {
        QImage sheet = ops::changedGlyphs(request, v);
        if (!sheet.isNull())
            sheets.push_back({QStringLiteral("%1/%2").arg(v.font).arg(v.number), std::move(sheet)});
    }
    auto* dialog = new ImageDiffDialog(imageDiffText(outcome.diff), std::move(sheets), window_);
    dialog->show();
}

} // namespace orvane
