#include "app/FontEditorWindow.h"

#include "app/AppSettings.h"
#include "app/ProfileIni.h"
#include "app/RecentImages.h"
#include "widgets/FileDrop.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace orvane {

namespace {

constexpr int kDefaultFontTableOffset = 0x3CB5AC;

template <typename W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

FontEditorWindow::FontEditorWindow(QWidget* parent, const QString& settingsPath) : QWidget(parent)
{
    createControls();
    createEditingAids();
    createBdfActions();
    createSurveyControls();
    statusLine = new StatusLine(this);
    // An image file dropped on the window goes into the image field.
    acceptFileDrops(
        this, [](const QString& path) { return QFileInfo(path).isFile(); },
        [this](const QString& path) { imageField->takeFile(path); });
    setWindowTitle(tr("Редактор шрифтов и текста для SGH-S100, S300, V200"));
    settings.SettingsPath =
        settingsPath.isEmpty() ? settingsPathFor(QCoreApplication::applicationFilePath()) : settingsPath;
    loadSettings();
    fontList->clear();
    fontList->setEnabled(false);
    settings.RenderFont = font();
    createWindowPlacement();
}

FontEditorWindow::~FontEditorWindow()
{
    // FormDestroy: the render font lives as long as this window.
    settings.RenderFont.reset();
}

void FontEditorWindow::createControls()
{
    setObjectName(QStringLiteral("OrvaneFontEditorMain"));
    setFont(designerFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    createImageControls();
    createRecentImages();
    createFontControls();
    createGrid();
    createCommandButtons();
    createGridMenu();
    setTabOrders();
    connectHandlers();
}

// The image file field.
void FontEditorWindow::createImageControls()
{
    imageLabel = new QLabel(tr("Файл с прошивкой:"), this);
    named(imageLabel, "Label4");

    imageField = new FilenameEdit(this);
    named(imageField, "FilenameEdit1");
    imageField->setFilter(tr("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    imageField->setFilterIndex(2);
}

// The font list, the offset, the variants and the two read buttons.
void FontEditorWindow::createFontControls()
{
    fontListLabel = new QLabel(tr("Список шрифтов"), this);
    named(fontListLabel, "Label1");

    fontList = new QComboBox(this);
    named(fontList, "ComboBox1");
    fontList->setEnabled(false);

    offsetLabel = new QLabel(tr("Смещение блока шрифтов"), this);
    offsetLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    offsetLabel->setWordWrap(true);
    named(offsetLabel, "Label3");

    seFontTableOffset = new HexSpinBox(this);
    named(seFontTableOffset, "seFontTableOffset");
    seFontTableOffset->setAlignment(Qt::AlignCenter);
    seFontTableOffset->setValue(kDefaultFontTableOffset);

    variantListLabel = new QLabel(tr("Доступные варианты"), this);
    named(variantListLabel, "Label2");

    variantList = new QComboBox(this);
    named(variantList, "cbFontVariants");

    readVariantButton = new QPushButton(tr("Прочесть"), this);
    named(readVariantButton, "Button1");
    readVariantButton->setEnabled(false);

    readFontsButton = new QPushButton(tr("Прочесть шрифты"), this);
    named(readFontsButton, "Button3");

    cbUpdateFirmwareFile = new QCheckBox(tr("Вносить изменения в файл прошивки"), this);
    named(cbUpdateFirmwareFile, "cbUpdateFirmwareFile");
    cbUpdateFirmwareFile->setChecked(true);
}

// The character grid over the session's list.
void FontEditorWindow::createGrid()
{
    characters->setObjectName(QStringLiteral("dxMemData1"));

    grid = new QTableView(this);
    named(grid, "DBGridPro1");
    grid->setModel(characters);
    applyGridLook(grid, 2);
    grid->setItemDelegateForColumn(CharacterList::ColData, new PictureDelegate(grid));
    grid->setItemDelegateForColumn(CharacterList::ColCharCode, new ControlPictureDelegate(grid));
    grid->setColumnHidden(CharacterList::ColOffset, true);
    fitColumnsToWidth(grid, {53, 100, 60, 62, 60, 63});
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The buttons of the right column.
void FontEditorWindow::createCommandButtons()
{
    writeButton = new SpeedButton(this);
    named(writeButton, "Button2");
    writeButton->setCaption(tr("Создать SREC-файл"));
    writeButton->setEnabled(false);

    stringEditorButton = new SpeedButton(this);
    named(stringEditorButton, "RxSpeedButton1");
    stringEditorButton->setCaption(tr("Редактор строк"));

    exitButton = new QPushButton(tr("Выход"), this);
    named(exitButton, "Button4");
}

// The grid's pop-up menu and the S-record file dialog.
void FontEditorWindow::createGridMenu()
{
    gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    removeCharacterAction = gridMenu->addAction(tr("Удалить символ"));
    removeCharacterAction->setObjectName(QStringLiteral("N1"));

    sRecordDialog.defaultExt = QStringLiteral("s3");
    sRecordDialog.filter = QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3");
    sRecordDialog.filterIndex = 2;
}

// The designed tab order; the speed buttons are not tab stops.
void FontEditorWindow::setTabOrders()
{
    setTabOrder(readVariantButton, imageField);
    setTabOrder(imageField, fontList);
    setTabOrder(fontList, grid);
    setTabOrder(grid, cbUpdateFirmwareFile);
    setTabOrder(cbUpdateFirmwareFile, readFontsButton);
    setTabOrder(readFontsButton, seFontTableOffset);
    setTabOrder(seFontTableOffset, variantList);
    setTabOrder(variantList, exitButton);
}

// Every control to its handler.
void FontEditorWindow::connectHandlers()
{
    connect(readFontsButton, &QPushButton::clicked, this, &FontEditorWindow::Button3Click);
    connect(fontList, &QComboBox::activated, this, &FontEditorWindow::ComboBox1Change);
    connect(variantList, &QComboBox::activated, this, &FontEditorWindow::cbFontVariantsChange);
    connect(readVariantButton, &QPushButton::clicked, this, &FontEditorWindow::Button1Click);
    connect(writeButton, &QToolButton::clicked, this, &FontEditorWindow::Button2Click);
    connect(stringEditorButton, &QToolButton::clicked, this, &FontEditorWindow::RxSpeedButton1Click);
    connect(exitButton, &QPushButton::clicked, this, &FontEditorWindow::Button4Click);
    connect(gridMenu, &QMenu::aboutToShow, this, &FontEditorWindow::PopupMenu1Popup);
    connect(removeCharacterAction, &QAction::triggered, this, &FontEditorWindow::N1Click);
    connect(grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { gridMenu->popup(grid->viewport()->mapToGlobal(pos)); });
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            setCurrentRow(index.row());
        DBGridPro1DblClick();
    });
    connect(characters, &CharacterList::afterPost, this, &FontEditorWindow::dxMemData1AfterPost);
}

int FontEditorWindow::currentRow() const
{
    const QModelIndex now = grid->selectionModel()->currentIndex();
    return now.isValid() && characters->hasRow(now.row()) ? now.row() : -1;
}

void FontEditorWindow::setCurrentRow(int row)
{
    if (!characters->hasRow(row))
        return;
    const QModelIndex idx = characters->index(row, CharacterList::ColIndex);
    if (grid->selectionModel()->currentIndex().row() != row)
        grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FontEditorWindow::loadSettings()
{
    // A file that cannot be read is named, and every value keeps what it held.
    const ProfileLoad loaded = ProfileIni::load(settings.SettingsPath);
    if (!loaded.ok()) {
        showException(loaded.error.text());
        return;
    }
    const ProfileIni& ini = loaded.profile;
    settings.TranslationTablePath = pathFromSettings(
        ini.readString(kSettingsSection, QStringLiteral("TranslationTable"), defaultTranslationTablePath()));
    imageField->setFileName(
        pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("FontFirmwareBin"), defaultImagePath())));
    settings.StringImagePath =
        pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("StringFirmwareBin"), defaultImagePath()));
    settings.GapSettings.Top = ini.readInteger(kSettingsSection, QStringLiteral("GapTop"), 0);
    settings.GapSettings.Left = ini.readInteger(kSettingsSection, QStringLiteral("GapLeft"), 0);
    settings.GapSettings.Right = ini.readInteger(kSettingsSection, QStringLiteral("GapRight"), 0);
    recentImages = readRecentImages(ini);
    fillRecentImagesMenu();
}

void FontEditorWindow::setImageForThisRun(const QString& path)
{
    imageFromSettings_ = imageField->fileName();
    imageForThisRun_ = path;
    imageField->setFileName(path);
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
    const QString image = imageField->fileName();
    const QString storedImage = !imageForThisRun_.isEmpty() && image == imageForThisRun_ ? imageFromSettings_ : image;
    const std::vector<UnwrittenKey> unwritten =
        writeSettingsKeys(ini, {settings.TranslationTablePath, storedImage, settings.StringImagePath,
                                settings.GapSettings.Top, settings.GapSettings.Left, settings.GapSettings.Right});
    writeWindowSettings(ini, windowSettings());
    writeRecentImages(ini, recentImages);
    if (const Message failed = ini.save(settings.SettingsPath); !failed.isEmpty())
        showException(failed.text());
    else if (!unwritten.empty())
        showException(unwrittenKeysMessage(unwritten));
}

void FontEditorWindow::dxMemData1AfterPost() { history->markPosted(); }

void FontEditorWindow::Button4Click() { close(); }

bool FontEditorWindow::FormCloseQuery()
{
    // The string editor's strings not written are asked about first, as
    // closing that window asks.
    if (StringEditorForm && StringEditorForm->isVisible() && !StringEditorForm->mayClose())
        return false;
    if (fontDocument.UnsavedChanges() && !askUnsavedQuestion(this))
        return false;
    if (!askInsistently(tr("Эта операция, скорее всего, завершит работу программы. Продолжить?")))
        return false;
    showNotice(this, tr("Ну и пожалуйста, я в следующий раз сама не запущусь"), tr("Ошибка"), MsgIcon::Error);
    return true;
}

bool FontEditorWindow::askInsistently(const QString& question)
{
    static const char* const again[] = {
        QT_TR_NOOP("Точно?"),
        QT_TR_NOOP("А если еще раз подумать?"),
        QT_TR_NOOP("Ну все-же? А то мало-ли что..."),
        QT_TR_NOOP("Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?"),
    };
    if (!askQuestion(this, question))
        return false;
    for (const char* q : again)
        if (!askQuestion(this, tr(q)))
            return false;
    const QString caption = tr("Сообщение");
    showNotice(this, tr("Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать"), caption,
               MsgIcon::Information);
    showNotice(this, tr("Аааа, ламер за компьютером, спасайся кто может"), caption, MsgIcon::Information);
    return true;
}

void FontEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Every question was answered yes: the string editor closes without
    // asking again, and the program ends with this window, also from inside
    // the string editor's modal loop.
    const bool stringEditorOpen = StringEditorForm && StringEditorForm->isVisible();
    if (stringEditorOpen)
        StringEditorForm->closeAsked();
    FormClose();
    event->accept();
    if (stringEditorOpen)
        QCoreApplication::quit();
}

} // namespace orvane
