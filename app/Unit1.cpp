/*
 * Builds the main window, ties its controls to handlers and moves the settings between the file
 * and the program. The constructor makes the controls before it calls loadSettings, which fills
 * one of them. While the window runs, the character list and the grid each hold a current row, and
 * two connections keep them equal. A post to the list raises fontSession.UnsavedChanges, which
 * matters on closing: closeEvent asks through FormCloseQuery and, only when that agrees, has
 * FormClose write the settings.
 */
#include "app/Unit1.h"

#include "app/AppSettings.h"
#include "app/ProfileIni.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace orvane {

namespace {

const QString kWindowCaption = QStringLiteral("Редактор шрифтов и текста для SGH-S100, S300, V200");
// Only a starting value: neither loadSettings nor FormClose handles the offset field, so a changed
// offset lasts for the run.
constexpr int kDefaultFontTableOffset = 0x3CB5AC;

QFont windowFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    // Pixels, not points: the controls have fixed pixel places, and a point size would grow with
    // the screen's resolution setting.
    f.setPixelSize(11);
    return f;
}

} // namespace

// An empty settingsPath means the place settingsPathFor derives from the program's own path.
// settings.RenderFont has to be set after createControls: until setFont has run there, font()
// gives the default font.
TOrvaneFontEditorMain::TOrvaneFontEditorMain(QWidget* parent, const QString& settingsPath) : QWidget(parent)
{
    createControls();
    createEditingAids();
    setWindowTitle(kWindowCaption);
    settings.SettingsPath =
        settingsPath.isEmpty() ? settingsPathFor(QCoreApplication::applicationFilePath()) : settingsPath;
    loadSettings();
    ComboBox1->clear();
    ComboBox1->setEnabled(false);
    settings.RenderFont = font();
}

TOrvaneFontEditorMain::~TOrvaneFontEditorMain()
{
    // FormDestroy: the render font lives as long as this window.
    settings.RenderFont.reset();
}

void TOrvaneFontEditorMain::createControls()
{
    setObjectName(QStringLiteral("OrvaneFontEditorMain"));
    // Set before any control is made: the children inherit it, and place() measures their text
    // with it.
    setFont(windowFont());
    setFixedSize(443, 502);
    move(265, 105);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Labels and check boxes size themselves to their text, as the designer's
    // auto-sized labels did: the Linux fonts are wider than the Windows ones the
    // pixel sizes were made for.
    auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        const bool autoSize =
            (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->wordWrap()) || qobject_cast<QCheckBox*>(w);
        // Only ever widens: a hint of 130 for a designed 100 gives 130, a hint of 80 leaves 100.
        // Left, top and height stay as given.
        if (autoSize)
            width = std::max(width, w->sizeHint().width());
        w->setGeometry(left, top, width, height);
    };

    Label4 = new QLabel(QStringLiteral("Файл с прошивкой:"), this);
    place(Label4, "Label4", 16, 4, 100, 13);

    FilenameEdit1 = new FilenameEdit(this);
    place(FilenameEdit1, "FilenameEdit1", 8, 19, 425, 21);
    FilenameEdit1->setFilter(QStringLiteral("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    FilenameEdit1->setFilterIndex(2);

    Label1 = new QLabel(QStringLiteral("Список шрифтов"), this);
    place(Label1, "Label1", 16, 48, 85, 13);

    ComboBox1 = new QComboBox(this);
    place(ComboBox1, "ComboBox1", 8, 64, 297, 21);
    ComboBox1->setEnabled(false);

    Label3 = new QLabel(QStringLiteral("Смещение блока шрифтов"), this);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Has to come before place(), which would otherwise widen the label to its text on one line.
    Label3->setWordWrap(true);
    place(Label3, "Label3", 312, 64, 121, 30);

    seFontTableOffset = new HexSpinBox(this);
    place(seFontTableOffset, "seFontTableOffset", 328, 96, 97, 21);
    seFontTableOffset->setAlignment(Qt::AlignCenter);
    seFontTableOffset->setValue(kDefaultFontTableOffset);

    Label2 = new QLabel(QStringLiteral("Доступные варианты"), this);
    // Moved 8 pixels left so that the wider text ends before the variant list.
    place(Label2, "Label2", 8, 104, 109, 13);

    cbFontVariants = new QComboBox(this);
    place(cbFontVariants, "cbFontVariants", 136, 98, 65, 21);

    Button1 = new QPushButton(QStringLiteral("Прочесть"), this);
    place(Button1, "Button1", 208, 94, 89, 25);
    Button1->setEnabled(false);

    Button3 = new QPushButton(QStringLiteral("Прочесть шрифты"), this);
    place(Button3, "Button3", 320, 120, 113, 25);

    cbUpdateFirmwareFile = new QCheckBox(QStringLiteral("Вносить изменения в файл прошивки"), this);
    place(cbUpdateFirmwareFile, "cbUpdateFirmwareFile", 16, 136, 217, 17);
    cbUpdateFirmwareFile->setChecked(true);

    dxMemData1->setObjectName(QStringLiteral("dxMemData1"));

    DBGridPro1 = new QTableView(this);
    place(DBGridPro1, "DBGridPro1", 8, 160, 305, 337);
    // setModel gives the view a new selection model, so it comes before the column calls and
    // before the connection to selectionModel() below; a later setModel would leave that
    // connection on the old one.
    DBGridPro1->setModel(dxMemData1);
    applyGridLook(DBGridPro1, 2);
    DBGridPro1->setItemDelegateForColumn(CharacterList::ColData, new PictureDelegate(DBGridPro1));
    DBGridPro1->setColumnHidden(CharacterList::ColOffset, true);
    fitColumnsToWidth(DBGridPro1, {53, 100, 60, 62, 60, 63});
    DBGridPro1->setContextMenuPolicy(Qt::CustomContextMenu);

    Button2 = new SpeedButton(this);
    place(Button2, "Button2", 328, 176, 105, 65);
    Button2->setCaption(QStringLiteral("Создать SREC-файл"));
    Button2->setEnabled(false);

    RxSpeedButton1 = new SpeedButton(this);
    place(RxSpeedButton1, "RxSpeedButton1", 328, 248, 105, 33);
    RxSpeedButton1->setCaption(QStringLiteral("Редактор строк"));

    Button4 = new QPushButton(QStringLiteral("Выход"), this);
    place(Button4, "Button4", 328, 472, 105, 25);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("Удалить символ"));
    N1->setObjectName(QStringLiteral("N1"));

    SaveDialog1.defaultExt = QStringLiteral("s3");
    SaveDialog1.filter = QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3");
    SaveDialog1.filterIndex = 2;

    // Each call puts its second widget right after its first, so the chain has to be built in this
    // order, from Button1 to Button4.
    setTabOrder(Button1, FilenameEdit1);
    setTabOrder(FilenameEdit1, ComboBox1);
    setTabOrder(ComboBox1, DBGridPro1);
    setTabOrder(DBGridPro1, cbUpdateFirmwareFile);
    setTabOrder(cbUpdateFirmwareFile, Button3);
    setTabOrder(Button3, seFontTableOffset);
    setTabOrder(seFontTableOffset, cbFontVariants);
    setTabOrder(cbFontVariants, Button4);

    connect(Button3, &QPushButton::clicked, this, &TOrvaneFontEditorMain::Button3Click);
    // activated comes only from a user's choice, so filling or clearing the boxes in code does not
    // run the handlers.
    connect(ComboBox1, &QComboBox::activated, this, &TOrvaneFontEditorMain::ComboBox1Change);
    connect(cbFontVariants, &QComboBox::activated, this, &TOrvaneFontEditorMain::cbFontVariantsChange);
    connect(Button1, &QPushButton::clicked, this, &TOrvaneFontEditorMain::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TOrvaneFontEditorMain::Button2Click);
    connect(RxSpeedButton1, &QToolButton::clicked, this, &TOrvaneFontEditorMain::RxSpeedButton1Click);
    connect(Button4, &QPushButton::clicked, this, &TOrvaneFontEditorMain::Button4Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TOrvaneFontEditorMain::PopupMenu1Popup);
    connect(N1, &QAction::triggered, this, &TOrvaneFontEditorMain::N1Click);
    // A table reports the position in viewport coordinates, so it is mapped from the viewport;
    // mapping from the table would shift the menu by the headers.
    connect(DBGridPro1, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGridPro1->viewport()->mapToGlobal(pos)); });
    connect(DBGridPro1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // DBGridPro1DblClick takes no index, so the clicked row is made the list's current one
        // first.
        if (index.isValid())
            dxMemData1->setCurrentRow(index.row());
        DBGridPro1DblClick();
    });
    connect(dxMemData1, &CharacterList::afterPost, this, &TOrvaneFontEditorMain::dxMemData1AfterPost);
    // This and the next connection form a circle. It ends because each side acts only when its row
    // differs: a list move to row 3 moves the grid to 3, whose signal finds the list already at 3
    // and stops.
    connect(dxMemData1, &CharacterList::currentRowChanged, this, &TOrvaneFontEditorMain::syncGridToCurrentRow);
    connect(DBGridPro1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != dxMemData1->currentRow())
                    dxMemData1->setCurrentRow(current.row());
            });
}

void TOrvaneFontEditorMain::syncGridToCurrentRow(int row)
{
    // A row of -1, or one past the list's end, leaves the grid's selection as it was.
    if (row < 0 || row >= dxMemData1->rowCount())
        return;
    const QModelIndex idx = dxMemData1->index(row, CharacterList::ColIndex);
    if (DBGridPro1->selectionModel()->currentIndex().row() != row)
        DBGridPro1->selectionModel()->setCurrentIndex(idx,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TOrvaneFontEditorMain::loadSettings()
{
    // Each value keeps what it held when an earlier one fails: the reads run in
    // the order of the file's keys and stop at the first exception.
    try {
        const ProfileIni ini = ProfileIni::load(settings.SettingsPath);
        // The default, too, goes through pathFromSettings. It is used only when the key is
        // missing: "TranslationTable=" passes on an empty string.
        settings.TranslationTablePath = pathFromSettings(
            ini.readString(kSettingsSection, QStringLiteral("TranslationTable"), defaultTranslationTablePath()));
        // The field itself keeps this path, and FormClose reads it back from there.
        FilenameEdit1->setFileName(
            pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("FontFirmwareBin"), defaultImagePath())));
        settings.StringImagePath =
            pathFromSettings(ini.readString(kSettingsSection, QStringLiteral("StringFirmwareBin"), defaultImagePath()));
        // A value that is no number, such as GapTop=abc, gives 0 and no exception, so the reads
        // after it still run.
        settings.GapSettings.Top = ini.readInteger(kSettingsSection, QStringLiteral("GapTop"), 0);
        settings.GapSettings.Left = ini.readInteger(kSettingsSection, QStringLiteral("GapLeft"), 0);
        settings.GapSettings.Right = ini.readInteger(kSettingsSection, QStringLiteral("GapRight"), 0);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void TOrvaneFontEditorMain::FormClose()
{
    try {
        // Starts from the file as it now stands and sets six keys, so its other lines, the recent
        // images among them, are kept.
        ProfileIni ini = ProfileIni::load(settings.SettingsPath);
        ini.writeString(kSettingsSection, QStringLiteral("TranslationTable"), settings.TranslationTablePath);
        ini.writeString(kSettingsSection, QStringLiteral("FontFirmwareBin"), FilenameEdit1->fileName());
        ini.writeString(kSettingsSection, QStringLiteral("StringFirmwareBin"), settings.StringImagePath);
        ini.writeInteger(kSettingsSection, QStringLiteral("GapTop"), settings.GapSettings.Top);
        ini.writeInteger(kSettingsSection, QStringLiteral("GapLeft"), settings.GapSettings.Left);
        ini.writeInteger(kSettingsSection, QStringLiteral("GapRight"), settings.GapSettings.Right);
        ini.save(settings.SettingsPath);
    } catch (const std::exception& e) {
        showException(e);
    }
}

void TOrvaneFontEditorMain::dxMemData1AfterPost() { fontSession.UnsavedChanges = true; }

// close() leads to closeEvent, so the button asks the same questions as the window's own close
// box.
void TOrvaneFontEditorMain::Button4Click() { close(); }

// The unsaved-changes question comes only when there are changes; the five after it do not depend
// on that. The first no returns false before any notice, and the notices cannot stop the closing.
bool TOrvaneFontEditorMain::FormCloseQuery()
{
    if (fontSession.UnsavedChanges && !askUnsavedQuestion(this))
        return false;
    static const char16_t* const questions[] = {
        u"Эта операция, скорее всего, завершит работу программы. Продолжить?",
        u"Точно?",
        u"А если еще раз подумать?",
        u"Ну все-же? А то мало-ли что...",
        u"Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?",
    };
    for (const char16_t* q : questions)
        if (!askQuestion(this, QString::fromUtf16(q)))
            return false;
    showNotice(this,
               QStringLiteral("Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать"),
               QStringLiteral("Сообщение"), MsgIcon::Information);
    showNotice(this, QStringLiteral("Аааа, ламер за компьютером, спасайся кто может"), QStringLiteral("Сообщение"),
               MsgIcon::Information);
    showNotice(this, QStringLiteral("Ну и пожалуйста, я в следующий раз сама не запущусь"), QStringLiteral("Ошибка"),
               MsgIcon::Error);
    return true;
}

void TOrvaneFontEditorMain::closeEvent(QCloseEvent* event)
{
    // ignore() keeps the window open, and the return skips FormClose, so a refused close writes no
    // settings.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

} // namespace orvane
