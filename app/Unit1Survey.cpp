// The image map window and the diff of the image against another file, opened
// from the main window; a range chosen on the map selects its font and variant.
#include "app/Unit1.h"
#include "operations/DiffImages.h"
#include "operations/MapImage.h"
#include "survey_window/SurveyWindow.h"
#include "widgets/MessageService.h"

#include <QFileDialog>

#include <algorithm>

namespace orvane {

namespace {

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

void TOrvaneFontEditorMain::createSurveyControls()
{
    // Between the size meter (ends at 430) and "Выход" (472).
    surveyButton = new QPushButton(tr("Карта прошивки"), this);
    surveyButton->setObjectName(QStringLiteral("Button7"));
    surveyButton->setGeometry(328, 438, 105, 25);
    auto* menu = new QMenu(surveyButton);
    mapAction = menu->addAction(tr("Карта прошивки"));
    mapAction->setObjectName(QStringLiteral("N5"));
    compareAction = menu->addAction(tr("Сравнить с…"));
    compareAction->setObjectName(QStringLiteral("N6"));
    surveyButton->setMenu(menu);
    // The menu's arrow would take the room the caption needs.
    surveyButton->setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"));
    connect(mapAction, &QAction::triggered, this, &TOrvaneFontEditorMain::N5Click);
    connect(compareAction, &QAction::triggered, this, &TOrvaneFontEditorMain::N6Click);
}

void TOrvaneFontEditorMain::N5Click()
{
    auto request = surveyRequest<ops::MapImageRequest>(seFontTableOffset, settings.TranslationTablePath);
    request.imagePath = imageField->fileName();
    ops::MapImageOutcome outcome = ops::mapImage(request);
    if (!outcome.done()) {
        showNotice(this, outcome.text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    auto* form = new TSurveyForm(std::move(outcome.map), this);
    connect(form, &TSurveyForm::variantChosen, this, &TOrvaneFontEditorMain::SurveyVariantChosen);
    form->show();
}

void TOrvaneFontEditorMain::SurveyVariantChosen(int font, int variant)
{
    // The map counts the fonts as the font list does; a list not read yet (or
    // read from another directory) is read first.
    if (font >= fontList->count()) {
        Button3Click();
        if (font >= fontList->count())
            return;
    }
    fontList->setCurrentIndex(font);
    ComboBox1Change();
    const int item = variantList->findText(QString::number(variant));
    if (item < 0)
        return;
    variantList->setCurrentIndex(item);
    cbFontVariantsChange();
}

void TOrvaneFontEditorMain::N6Click()
{
    const QString other = QFileDialog::getOpenFileName(this, tr("Сравнить с…"), imageField->fileName(),
                                                       tr("Файлы прошивки (*.bin);;Все файлы (*)"));
    if (!other.isEmpty())
        ShowImageDiff(other);
}

void TOrvaneFontEditorMain::ShowImageDiff(const QString& otherPath)
{
    auto request = surveyRequest<ops::DiffImagesRequest>(seFontTableOffset, settings.TranslationTablePath);
    request.pathA = imageField->fileName();
    request.pathB = otherPath;
    const ops::DiffImagesOutcome outcome = ops::diffImages(request);
    if (!outcome.done()) {
        showNotice(this, outcome.text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    auto* dialog = new TSurveyDiffDialog(imageDiffText(outcome.diff), this);
    dialog->show();
}

} // namespace orvane
