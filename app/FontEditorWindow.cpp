#include "app/FontEditorWindow.h"

#include "app/AppSettings.h"
#include "app/InsistentQuestion.h"
#include "app/ProfileIni.h"
#include "app/RecentImages.h"
#include "widgets/BlockedCloseRequests.h"
#include "widgets/FileDrop.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace orvane {

namespace {

constexpr QSize kDesignedSize(443, 502);
constexpr QPoint kDesignedPlace(265, 105);
constexpr int kColumnWidth = 105; // the right column of buttons

} // namespace

FontEditorWindow::FontEditorWindow(QWidget* parent, const QString& settingsPath) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvaneFontEditorMain"));
    // The parts measure their texts in the designed font.
    setFont(designerFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    statusLine_ = new StatusLine(this);
    source_ = new FontSource(this, fontSession, statusLine_);
    recent_ = new RecentImagesMenu(this, source_->imageField);
    views_ = new CharacterViews(this, fontSession, settings);
    aids_ = new EditingAids(this, fontSession, views_->gridMenu, statusLine_);
    writing_ = new FontWriting(this, fontSession, *source_, statusLine_);
    transfer_ =
        new FontFileTransfer(this, fontSession, settings, *source_, views_->gridMenu, views_->removeCharacterAction,
                             statusLine_, [this]() -> const TranslationTable* {
                                 return StringEditorForm ? &StringEditorForm->session.LoadedTranslationTable : nullptr;
                             });
    survey_ = new ImageSurvey(this, *source_, settings);

    stringEditorButton = new SpeedButton(this);
    stringEditorButton->setObjectName(QStringLiteral("RxSpeedButton1"));
    stringEditorButton->setCaption(tr("Редактор строк"));
    exitButton = new QPushButton(tr("Выход"), this);
    exitButton->setObjectName(QStringLiteral("Button4"));

    connect(stringEditorButton, &QToolButton::clicked, this, &FontEditorWindow::RxSpeedButton1Click);
    connect(exitButton, &QPushButton::clicked, this, &FontEditorWindow::Button4Click);
    connect(&fontSession.characters, &CharacterList::afterPost, this, &FontEditorWindow::dxMemData1AfterPost);
    connect(source_, &FontSource::imageUsed, recent_, &RecentImagesMenu::rememberImage);
    connect(writing_, &FontWriting::imageWritten, recent_, &RecentImagesMenu::rememberImage);
    connect(source_, &FontSource::variantReadEnded, writing_, &FontWriting::variantRead);

    // An image file dropped on the window goes into the image field.
    acceptFileDrops(
        this, [](const QString& path) { return QFileInfo(path).isFile(); },
        [this](const QString& path) { source_->imageField->takeFile(path); });
    setWindowTitle(tr("Редактор шрифтов и текста для SGH-S100, S300, V200"));
    settings.SettingsPath =
        settingsPath.isEmpty() ? settingsPathFor(QCoreApplication::applicationFilePath()) : settingsPath;
    // Read once for the values and the window's place.
    const ProfileLoad stored = ProfileIni::load(settings.SettingsPath);
    loadSettings(stored);
    source_->fontList->clear();
    source_->fontList->setEnabled(false);
    settings.RenderFont = font();
    placeWindow(stored.profile);
    // The close box while the string editor or the glyph editor is open, with
    // nothing above it (a box, the string item editor), closes as "Выход" does.
    new BlockedCloseRequests(this, [this] {
        const QWidget* top = QApplication::activeModalWidget();
        if (top && (top == StringEditorForm || top == views_->glyphEditor()))
            Button4Click();
    });
}

FontEditorWindow::~FontEditorWindow()
{
    // FormDestroy: the render font lives as long as this window.
    settings.RenderFont.reset();
}

void FontEditorWindow::setGlyphEditorShow(std::function<void(GlyphEditorDialog&)> show)
{
    views_->setGlyphEditorShow(std::move(show));
}

void FontEditorWindow::setFontFileChooser(std::function<BdfImportChoice()> choose)
{
    transfer_->setFontFileChooser(std::move(choose));
}

void FontEditorWindow::setCodeRangeQuestion(std::function<QString()> ask)
{
    transfer_->setCodeRangeQuestion(std::move(ask));
}

void FontEditorWindow::setCompareFileChooser(std::function<QString()> choose)
{
    survey_->setCompareFileChooser(std::move(choose));
}

SaveFileDialog& FontEditorWindow::saveDialog(SavedFile file)
{
    switch (file) {
    case SavedFile::SRecord: return writing_->sRecordDialog;
    case SavedFile::PngSheet: return aids_->pngDialog;
    case SavedFile::FontFile: break;
    }
    return transfer_->bdfDialog;
}

void FontEditorWindow::loadSettings(const ProfileLoad& loaded)
{
    // A file that cannot be read is named, and every value keeps what it held.
    if (!loaded.ok()) {
        showException(loaded.error.text());
        return;
    }
    const ProfileIni& ini = loaded.profile;
    settings.TranslationTablePath = pathFromSettings(
        ini.readString(kSettingsSection, QStringLiteral("TranslationTable"), defaultTranslationTablePath()));
    source_->imageField->setFileName(
        pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("FontFirmwareBin"), defaultImagePath())));
    settings.StringImagePath =
        pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("StringFirmwareBin"), defaultImagePath()));
    settings.GapSettings.Top = ini.readInteger(kSettingsSection, QStringLiteral("GapTop"), 0);
    settings.GapSettings.Left = ini.readInteger(kSettingsSection, QStringLiteral("GapLeft"), 0);
    settings.GapSettings.Right = ini.readInteger(kSettingsSection, QStringLiteral("GapRight"), 0);
    recent_->setImages(readRecentImages(ini));
}

// The window at its stored place (or its designed one), the zoom and the view
// of the characters as they were left.
void FontEditorWindow::placeWindow(const ProfileIni& ini)
{
    layOutControls();

    auto* placement = new WindowFit(this, kDesignedSize);

    // A file that cannot be read reads as empty: loadSettings says why, and
    // the defaults stand.
    const WindowSettingsValues stored = readWindowSettings(ini);
    settings.Geometry = stored.stringEditor;
    placement->restore(stored.mainWindow.value_or(QRect(kDesignedPlace, kDesignedSize)));
    views_->seGlyphZoom->setValue(stored.glyphZoom);
    views_->SetGlyphZoom(stored.glyphZoom);
    views_->createCharacterMap(stored.characterMap);
    setTabOrders();
}

// The designed tab order, the zoom after the grid and the history buttons
// after "Выход"; the speed buttons are not tab stops.
void FontEditorWindow::setTabOrders()
{
    FontSource& s = *source_;
    setTabOrder(s.readVariantButton, s.imageField);
    setTabOrder(s.imageField, s.fontList);
    setTabOrder(s.fontList, views_->grid);
    setTabOrder(views_->grid, s.cbUpdateFirmwareFile);
    setTabOrder(s.cbUpdateFirmwareFile, s.readFontsButton);
    setTabOrder(s.readFontsButton, s.seFontTableOffset);
    setTabOrder(s.seFontTableOffset, s.variantList);
    setTabOrder(s.variantList, exitButton);
    setTabOrder(views_->grid, views_->seGlyphZoom);
    setTabOrder(views_->seGlyphZoom, s.cbUpdateFirmwareFile);
    setTabOrder(exitButton, aids_->undoButton);
    setTabOrder(aids_->undoButton, aids_->redoButton);
    setTabOrder(aids_->redoButton, survey_->surveyButton);
}

// The window's rows from the top: the image field, the font list with the
// offset beside it, the variants, then the grid with the status line under it
// and the column of buttons on its right. The grid takes every pixel the
// window grows by; the right column keeps to the right edge, "Выход" to the
// bottom right corner.
void FontEditorWindow::layOutControls()
{
    FontSource& s = *source_;
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 2, 8, 5);
    window->setSpacing(3);

    auto* imageRow = new QHBoxLayout;
    imageRow->addSpacing(8);
    imageRow->addWidget(s.imageLabel, 0, Qt::AlignBottom);
    imageRow->addStretch(1);
    imageRow->addWidget(recent_->recentImagesButton, 0, Qt::AlignBottom);
    window->addLayout(imageRow);
    window->addWidget(s.imageField);

    auto* fontRows = new QVBoxLayout;
    fontRows->setSpacing(3);
    auto* listLabelRow = new QHBoxLayout;
    listLabelRow->addSpacing(8);
    listLabelRow->addWidget(s.fontListLabel);
    fontRows->addLayout(listLabelRow);
    fontRows->addWidget(s.fontList);
    auto* variantRow = new QHBoxLayout;
    variantRow->addWidget(s.variantListLabel);
    variantRow->addWidget(s.variantList);
    s.variantList->setMinimumWidth(65);
    variantRow->addWidget(s.readVariantButton);
    s.readVariantButton->setMinimumWidth(89);
    fontRows->addLayout(variantRow);
    auto* checkRow = new QHBoxLayout;
    checkRow->addSpacing(8);
    checkRow->addWidget(s.cbUpdateFirmwareFile);
    checkRow->addStretch(1);
    checkRow->addWidget(views_->seGlyphZoom);
    views_->seGlyphZoom->setMinimumWidth(50);
    fontRows->addLayout(checkRow);

    auto* offsetColumn = new QVBoxLayout;
    offsetColumn->setSpacing(2);
    offsetColumn->addWidget(s.offsetLabel);
    offsetColumn->addWidget(s.seFontTableOffset, 0, Qt::AlignHCenter);
    s.seFontTableOffset->setMinimumWidth(97);
    offsetColumn->addWidget(s.readFontsButton);
    offsetColumn->addStretch(1);
    // As wide as "Прочесть шрифты" needs, so that the check box and the zoom
    // keep their room beside it.
    const int offsetWidth = std::max(s.readFontsButton->sizeHint().width(), s.offsetLabel->minimumSizeHint().width());
    s.offsetLabel->setFixedWidth(offsetWidth);
    s.readFontsButton->setFixedWidth(offsetWidth);

    auto* fontArea = new QHBoxLayout;
    fontArea->addLayout(fontRows, 1);
    fontArea->addLayout(offsetColumn);
    window->addLayout(fontArea);

    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(2);
    gridColumn->addWidget(views_->grid, 1);
    gridColumn->addWidget(statusLine_);

    // The buttons keep their designed heights where the screen has room and
    // give up some where it has not.
    FontWriting& w = *writing_;
    w.writeButton->setPreferredHeight(65, 34);
    stringEditorButton->setPreferredHeight(33, 25);
    w.sizeMeter->setMinimumHeight(w.sizeMeterTitle->sizeHint().height() + w.sizeMeterText->fontMetrics().height() * 2 +
                                  8);
    w.sizeMeter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    w.sizeMeter->setMaximumHeight(74);
    // The gaps between the groups go first.
    const auto gap = [](int height) {
        return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred);
    };
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    buttons->addWidget(w.writeButton);
    buttons->addWidget(stringEditorButton);
    buttons->addItem(gap(8));
    buttons->addWidget(aids_->undoButton);
    buttons->addWidget(aids_->redoButton);
    buttons->addItem(gap(8));
    buttons->addWidget(w.sizeMeter);
    buttons->addItem(gap(4));
    buttons->addWidget(survey_->surveyButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    for (QWidget* b :
         std::initializer_list<QWidget*>{w.writeButton, stringEditorButton, aids_->undoButton, aids_->redoButton,
                                         w.sizeMeter, survey_->surveyButton, exitButton})
        b->setFixedWidth(kColumnWidth);

    auto* body = new QHBoxLayout;
    body->setSpacing(15);
    body->addLayout(gridColumn, 1);
    body->addLayout(buttons);
    window->addLayout(body, 1);
}

WindowSettingsValues FontEditorWindow::windowSettings() const
{
    WindowSettingsValues v;
    v.mainWindow = isMaximized() ? normalGeometry() : geometry();
    v.stringEditor = settings.Geometry;
    v.glyphZoom = views_->seGlyphZoom->value();
    v.characterMap = views_->characterMapAction->isChecked();
    return v;
}

void FontEditorWindow::setImageForThisRun(const QString& path)
{
    imageFromSettings_ = source_->imageField->fileName();
    imageForThisRun_ = path;
    source_->imageField->setFileName(path);
}

// A new window for every opening, so every opening starts with an empty list;
// the window is released when it closes.
void FontEditorWindow::RxSpeedButton1Click()
{
    auto* form = new StringEditorWindow(this, &settings, &fontSession);
    StringEditorForm = form;
    form->exec();
    StringEditorForm = nullptr;
    delete form;
}

void FontEditorWindow::FormClose()
{
    ProfileLoad loaded = ProfileIni::load(settings.SettingsPath);
    if (!loaded.ok()) {
        showException(loaded.error.text());
        return;
    }
    ProfileIni& ini = loaded.profile;
    // An image given on the command line is for this run only: the stored one
    // stays unless the user changed the field.
    const QString image = source_->imageField->fileName();
    const QString storedImage = !imageForThisRun_.isEmpty() && image == imageForThisRun_ ? imageFromSettings_ : image;
    const std::vector<UnwrittenKey> unwritten =
        writeSettingsKeys(ini, {settings.TranslationTablePath, storedImage, settings.StringImagePath,
                                settings.GapSettings.Top, settings.GapSettings.Left, settings.GapSettings.Right});
    writeWindowSettings(ini, windowSettings());
    writeRecentImages(ini, recent_->images());
    if (const Message failed = ini.save(settings.SettingsPath); !failed.isEmpty())
        showException(failed.text());
    else if (!unwritten.empty())
        showException(unwrittenKeysMessage(unwritten));
}

void FontEditorWindow::dxMemData1AfterPost() { fontSession.UnsavedChanges = true; }

void FontEditorWindow::Button4Click() { close(); }

bool FontEditorWindow::FormCloseQuery()
{
    // The string editor's strings not written are asked about first, as
    // closing that window asks.
    if (StringEditorForm && StringEditorForm->isVisible() && !StringEditorForm->mayClose())
        return false;
    if (fontSession.UnsavedChanges && !askUnsavedQuestion(this))
        return false;
    if (!InsistentQuestion::ask(this, tr("Эта операция, скорее всего, завершит работу программы. Продолжить?")))
        return false;
    showNotice(this, tr("Ну и пожалуйста, я в следующий раз сама не запущусь"), tr("Ошибка"), MsgIcon::Error);
    return true;
}

void FontEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Every question was answered yes: the string editor closes without
    // asking again, the glyph editor keeps its gaps for the settings written
    // below, and the program ends with this window, also from inside the
    // editor's modal loop.
    const bool stringEditorOpen = StringEditorForm && StringEditorForm->isVisible();
    const bool glyphEditorOpen = views_->glyphEditor() && views_->glyphEditor()->isVisible();
    if (stringEditorOpen)
        StringEditorForm->closeAsked();
    if (glyphEditorOpen)
        views_->glyphEditor()->close();
    FormClose();
    event->accept();
    if (stringEditorOpen || glyphEditorOpen)
        QCoreApplication::quit();
}

} // namespace orvane
