/*
 * Lists the strings found between two offsets of a firmware image and hands the edited table on as
 * an image patch and as S-record text. Button1Click fills dxMemData1 and notes the start offset;
 * the grid and the undo history work on that list, and Button2Click joins its rows into one block
 * placed at the noted offset. A read therefore comes before a write, and the write button stays
 * disabled until a read has found strings. The list and the grid each keep a current row, and two
 * connections hold them equal.
 */
#include "string_editor/StringEditor.h"

#include "app/ProcessState.h"
#include "base/CodePage.h"
#include "base/EditHistory.h"
#include "image/FlashOutput.h"
#include "srec/SRecordWriter.h"
#include "string_editor/StringItemEditor.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace orvane {

namespace {

// The two defaults lie 0x23C0 (9152) bytes apart.
constexpr int kDefaultStart = 0x227670;
constexpr int kDefaultEnd = 0x229A30;

const QString kTableLoadError = QStringLiteral("Ошибка загрузки таблицы перекодировки");

QFont windowFont()
{
    // The size is in pixels, not points, because the controls are placed at fixed pixel positions
    // and the text has to fit them at any screen resolution.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

void showTableLoadError(QWidget* parent)
{
    showNotice(parent, kTableLoadError, QStringLiteral("Ошибка"), MsgIcon::Error);
}

} // namespace

// The search begins at the current row itself, so a row that matched "a" stays current when "b"
// follows and its text begins with "ab". It stops at the last row without wrapping round. Letters
// that match nothing stay in typed_, so later ones extend a text that already failed until a pause
// or another move of the current row clears it.
void StringGrid::keyboardSearch(const QString& search)
{
    if (!model() || search.isEmpty())
        return;
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceLastKey_.start();
    typed_ += search;

    const QModelIndex current = currentIndex();
    int column = current.isValid() ? current.column() : 0;
    // The current index may lie in a hidden column, whose text the user cannot see; the next shown
    // column to the right is searched instead.
    while (column < model()->columnCount() && isColumnHidden(column))
        ++column;
    const int from = current.isValid() ? current.row() : 0;
    for (int row = from; row < model()->rowCount(); ++row) {
        const QModelIndex idx = model()->index(row, column);
        if (idx.data(Qt::DisplayRole).toString().startsWith(typed_, Qt::CaseInsensitive)) {
            // setCurrentIndex() calls currentChanged() before it returns. Without the flag that
            // call would clear typed_, and each letter would start a new search.
            searching_ = true;
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            searching_ = false;
            scrollTo(idx);
            return;
        }
    }
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!searching_)
        typed_.clear();
    QTableView::currentChanged(current, previous);
}

// The controls must exist before the paths are put into them. A translation table that fails to
// load is reported, but the window still opens. The message then goes to the owner if there is
// one, as this window is not on the screen yet.
TStringEditorForm::TStringEditorForm(QWidget* owner) : QDialog(owner)
{
    createControls();
    StringEditorForm = this;

    setWindowTitle(QStringLiteral("Редактор строк"));
    if (LoadTranslationTable(TranslationTablePath) != kTableLoaded)
        showTableLoadError(owner ? owner : this);
    // FormClose() stores this path again, so the next window starts with the image chosen in this
    // one.
    FilenameEdit1->setFileName(StringImagePath);
    FilenameEdit2->setFileName(TranslationTablePath);
    RxSpeedButton1->setEnabled(false);
}

TStringEditorForm::~TStringEditorForm()
{
    // A window made later may have put itself here, and its pointer must not be wiped by the end
    // of an older one.
    if (StringEditorForm == this)
        StringEditorForm = nullptr;
}

// Called once, from the constructor. The order matters in places: the list exists before its
// history and the grid that show it, and the connections come last, when both ends have been made.
void TStringEditorForm::createControls()
{
    setObjectName(QStringLiteral("StringEditorForm"));
    setFont(windowFont());
    setFixedSize(555, 497);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    // Positions count from the parent's corner, not the window's. Label1 at 12, 26 inside
    // GroupBox1, which stands at 8, 80, appears at 20, 106 in the window.
    auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
    };

    Label3 = new QLabel(QStringLiteral("Файл прошивки"), this);
    place(Label3, "Label3", 8, 8, 120, 13);

    cbUpdateFirmwareFile = new QCheckBox(QStringLiteral("Вносить изменения в файл прошивки"), this);
    place(cbUpdateFirmwareFile, "cbUpdateFirmwareFile", 283, 4, 264, 17);
    cbUpdateFirmwareFile->setLayoutDirection(Qt::RightToLeft); // the text on the left of the box
    cbUpdateFirmwareFile->setChecked(true);

    FilenameEdit1 = new FilenameEdit(this);
    place(FilenameEdit1, "FilenameEdit1", 8, 24, 539, 21);
    FilenameEdit1->setFilter(QStringLiteral("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    FilenameEdit1->setFilterIndex(2);

    Label6 = new QLabel(QStringLiteral("Таблица перекодировки"), this);
    place(Label6, "Label6", 8, 56, 150, 13);

    FilenameEdit2 = new FilenameEdit(this);
    place(FilenameEdit2, "FilenameEdit2", 160, 52, 387, 21);
    FilenameEdit2->setFilter(QStringLiteral("Все файлы (*.*)|*.*|Таблицы перекодировки (*.tra)|*.tra"));
    FilenameEdit2->setFilterIndex(2);
    FilenameEdit2->setMustExist(true);
    FilenameEdit2->afterDialog = [this](QString& name, bool& accept) { FilenameEdit2AfterDialog(name, accept); };

    GroupBox1 = new QGroupBox(QStringLiteral("Адреса таблицы строк"), this);
    place(GroupBox1, "GroupBox1", 8, 80, 233, 81);

    Label1 = new QLabel(QStringLiteral("Начало"), GroupBox1);
    place(Label1, "Label1", 12, 26, 48, 13);
    seStringOffset = new HexSpinBox(GroupBox1);
    place(seStringOffset, "seStringOffset", 64, 22, 137, 21);
    seStringOffset->setAlignment(Qt::AlignCenter);
    seStringOffset->setValue(kDefaultStart);
    Label4 = new QLabel(QStringLiteral("h"), GroupBox1);
    place(Label4, "Label4", 206, 26, 12, 13);

    Label2 = new QLabel(QStringLiteral("Конец"), GroupBox1);
    place(Label2, "Label2", 12, 54, 48, 13);
    seEndAddress = new HexSpinBox(GroupBox1);
    place(seEndAddress, "seEndAddress", 64, 50, 137, 21);
    seEndAddress->setAlignment(Qt::AlignCenter);
    seEndAddress->setValue(kDefaultEnd);
    Label5 = new QLabel(QStringLiteral("h"), GroupBox1);
    place(Label5, "Label5", 206, 54, 12, 13);
    for (QLabel* h : {Label4, Label5}) {
        QFont bold = h->font();
        bold.setBold(true);
        h->setFont(bold);
    }

    Button1 = new QPushButton(QStringLiteral("Прочесть"), this);
    place(Button1, "Button1", 256, 88, 121, 25);

    RxSpeedButton1 = new SpeedButton(this);
    place(RxSpeedButton1, "RxSpeedButton1", 256, 120, 121, 41);
    RxSpeedButton1->setCaption(QStringLiteral("Создать SREC-файл"));
    RxSpeedButton1->setEnabled(false);

    Button2 = new QPushButton(QStringLiteral("Выход"), this);
    place(Button2, "Button2", 456, 136, 91, 25);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then close
    // the window.
    Button2->setAutoDefault(false);

    dxMemData1 = new StringList(this);
    dxMemData1->setObjectName(QStringLiteral("dxMemData1"));

    dxMemData1History = new EditHistory(dxMemData1);
    Button3 = new QPushButton(QStringLiteral("Отменить"), this);
    place(Button3, "Button3", 456, 80, 91, 25);
    Button4 = new QPushButton(QStringLiteral("Повторить"), this);
    place(Button4, "Button4", 456, 108, 91, 25);
    for (QPushButton* b : {Button3, Button4}) {
        b->setAutoDefault(false);
        // Clicking undo or redo leaves the keyboard focus where it was, for instance on a grid
        // row.
        b->setFocusPolicy(Qt::NoFocus);
    }
    Action1 = new QAction(QStringLiteral("Отменить"), this);
    Action1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    Action2 = new QAction(QStringLiteral("Повторить"), this);
    Action2->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {Action1, Action2}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    DBGridPro1 = new StringGrid(this);
    place(DBGridPro1, "DBGridPro1", 8, 168, 539, 321);
    // The model has to be set before columns are hidden or sized, and before the selection model
    // is connected below, because setModel() installs a new selection model.
    DBGridPro1->setModel(dxMemData1);
    applyGridLook(DBGridPro1, 1);
    DBGridPro1->setColumnHidden(StringList::ColDATA, true);
    {
        QHeaderView* header = DBGridPro1->horizontalHeader();
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->setMinimumSectionSize(8);
        header->resizeSection(StringList::ColRecId, 43);
        header->resizeSection(StringList::ColOffset, 83);
        header->resizeSection(StringList::ColLen, 64);
        header->resizeSection(StringList::ColDATA, 109);
        header->resizeSection(StringList::ColDATA1, 339);
        // The columns fill the grid's width: the text column takes what is left.
        header->setStretchLastSection(true);
    }

    SaveDialog1.defaultExt = QStringLiteral("s3");
    SaveDialog1.filter = QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3");
    SaveDialog1.filterIndex = 2;

    connect(Button1, &QPushButton::clicked, this, &TStringEditorForm::Button1Click);
    // The names cross here: Button2Click is the writer and belongs to RxSpeedButton1, while
    // Button2 only closes the window.
    connect(RxSpeedButton1, &QToolButton::clicked, this, &TStringEditorForm::Button2Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(Button3, &QPushButton::clicked, this, &TStringEditorForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TStringEditorForm::Button4Click);
    connect(Action1, &QAction::triggered, this, &TStringEditorForm::Button3Click);
    connect(Action2, &QAction::triggered, this, &TStringEditorForm::Button4Click);
    connect(dxMemData1History, &EditHistory::changed, this, &TStringEditorForm::UpdateHistoryControls);
    // The signal reports later changes only, so the first state is set by hand. This needs both
    // buttons and both actions to exist.
    UpdateHistoryControls();
    connect(DBGridPro1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // DBGridPro1DblClick() works on the list's current row, so the clicked row is made current
        // first.
        if (index.isValid())
            dxMemData1->setCurrentRow(index.row());
        DBGridPro1DblClick();
    });
    // This connection and the next carry the current row both ways. Each side does nothing when
    // the rows are already equal, which keeps a change from going round in circles.
    connect(dxMemData1, &StringList::currentRowChanged, this, &TStringEditorForm::syncGridToCurrentRow);
    connect(DBGridPro1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != dxMemData1->currentRow())
                    dxMemData1->setCurrentRow(current.row());
            });
}

// Moves the grid to the list's current row and keeps the focused column, which the type-ahead
// search depends on. A row outside the list, such as -1, leaves the grid as it is.
void TStringEditorForm::syncGridToCurrentRow(int row)
{
    if (row < 0 || row >= dxMemData1->rowCount())
        return;
    // Without a current index row() gives -1, which never equals the row checked above, so the
    // grid still moves.
    const QModelIndex now = DBGridPro1->selectionModel()->currentIndex();
    if (now.row() == row)
        return;
    const int column = now.isValid() ? now.column() : StringList::ColRecId;
    DBGridPro1->selectionModel()->setCurrentIndex(dxMemData1->index(row, column),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The image is read before anything is changed, so after a failed read the old rows and their
// offset still belong together and can still be written.
void TStringEditorForm::Button1Click()
{
    const std::int32_t start = seStringOffset->value();
    const std::int32_t end = seEndAddress->value();
    // An image that cannot be opened changes nothing and says nothing.
    const std::optional<QByteArray> area = ReadStringArea(FilenameEdit1->fileName(), start, end);
    if (!area)
        return;
    // Kept apart from the spin box: changing the box after a read does not move the place the
    // table is written to.
    StringTableOffset = start;

    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(area->constData()), static_cast<std::size_t>(area->size()));
    const std::vector<StringSlot> found = ScanStringTable(bytes, start, LoadedTranslationTable);

    dxMemData1->disableControls();
    dxMemData1->clear();
    for (const StringSlot& slot : found) {
        StringRecord r;
        r.Offset = slot.Offset;
        r.Len = slot.Len;
        r.DATA = desktopToText(slot.Text);
        r.DATA1 = r.DATA;
        // These bytes, not the text beside them, are what Button2Click() passes on, so an unedited
        // string does not make a round trip through the desktop code page.
        r.DATA1Bytes = slot.Text;
        r.Unterminated = slot.Unterminated;
        dxMemData1->appendAndPost(std::move(r));
    }
    dxMemData1->first();
    dxMemData1->enableControls();
    // A read that finds no strings disables the button again, even if an earlier one had enabled
    // it.
    RxSpeedButton1->setEnabled(!dxMemData1->isEmpty());
}

// Rows go into the block in list order, each with its slot length and its unterminated mark from
// the scan. Success closes without a message; only failures are shown.
void TStringEditorForm::Button2Click()
{
    if (dxMemData1->isEmpty())
        return;
    std::vector<StringSlotText> rows;
    rows.reserve(dxMemData1->records().size());
    for (const StringRecord& r : dxMemData1->records())
        rows.push_back(StringSlotText{r.Len, r.DATA1Bytes, r.Unterminated});
    const QByteArray block = BuildStringBlock(rows, LoadedTranslationTable);

    // The name first: cancelling the dialog leaves both files untouched.
    const QString sRecordPath = SaveDialog1.execute(this);
    if (sRecordPath.isEmpty())
        return;

    // Patch and S-records get the same offset and block, so both outputs describe the same bytes.
    // With a table read at 0x227670, a first full record holds 16 bytes for that address and the
    // next one starts at 0x227680.
    const auto offset = static_cast<std::uint32_t>(StringTableOffset);
    const QByteArray sRecords = buildSRecordFile({SRecordBlock{offset, block}});
    const FlashOutcome out = writeFlashOutput(cbUpdateFirmwareFile->isChecked(), FilenameEdit1->fileName(),
                                              {Patch{offset, block}}, sRecordPath, sRecords);
    if (out.ok())
        return;
    // Text that comes from the system is shown through showErrorText(); the other messages get the
    // titled error box.
    if (out.isSystemText())
        showErrorText(this, out.russianMessage());
    else
        showNotice(this, out.russianMessage(), QStringLiteral("Ошибка"), MsgIcon::Error);
}

// exec() returns only when the dialog is closed, so StringItemEditorDlg is set just while the item
// is being edited. It is cleared before the delete, so that it never points to a destroyed dialog.
void TStringEditorForm::DBGridPro1DblClick()
{
    // Without a row there is nothing to edit, and no dialog opens.
    if (!dxMemData1->hasCurrent())
        return;
    auto* dialog = new TStringItemEditorDlg(this);
    StringItemEditorDlg = dialog;
    dialog->loadCurrentRow();
    dialog->exec();
    StringItemEditorDlg = nullptr;
    delete dialog;
}

// Runs when a file has been picked but not yet accepted. A table that does not load is refused
// through accept and leaves TranslationTablePath alone, so the next window does not start from the
// bad file. The rows already listed are not scanned again here.
void TStringEditorForm::FilenameEdit2AfterDialog(QString& name, bool& accept)
{
    if (LoadTranslationTable(name) != kTableLoaded) {
        accept = false;
        showTableLoadError(this);
        return;
    }
    TranslationTablePath = name;
}

void TStringEditorForm::FormClose() { StringImagePath = FilenameEdit1->fileName(); }

// QDialog comes through here on accept, on reject and when a visible window is closed, so the path
// is stored whichever way the dialog ends.
void TStringEditorForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TStringEditorForm::closeEvent(QCloseEvent* event)
{
    // A window closed while hidden gets no done(); the path is kept all the same.
    if (!isVisible())
        FormClose();
    QDialog::closeEvent(event);
}

// Sets each button together with its action, since a disabled action also stops its shortcut. The
// tooltip names the step when it has a label: a label "X" gives "Отменить: X (Ctrl+Z)", an empty
// one gives "Отменить (Ctrl+Z)".
void TStringEditorForm::UpdateHistoryControls()
{
    const auto withLabel = [](const QString& verb, const QString& label) {
        return label.isEmpty() ? verb : verb + QStringLiteral(": ") + label;
    };
    Button3->setEnabled(dxMemData1History->canUndo());
    Button4->setEnabled(dxMemData1History->canRedo());
    Action1->setEnabled(dxMemData1History->canUndo());
    Action2->setEnabled(dxMemData1History->canRedo());
    Button3->setToolTip(withLabel(QStringLiteral("Отменить"), dxMemData1History->undoLabel()) +
                        QStringLiteral(" (Ctrl+Z)"));
    Button4->setToolTip(withLabel(QStringLiteral("Повторить"), dxMemData1History->redoLabel()) +
                        QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

// Serves both the button and the shortcut. The error is caught here because an exception must not
// leave a slot and pass through Qt's event loop.
void TStringEditorForm::Button3Click()
{
    try {
        dxMemData1History->undo();
    } catch (const StringListError& e) {
        showException(e);
    }
}

// The counterpart of Button3Click(), with the same need to stop the exception inside the slot.
void TStringEditorForm::Button4Click()
{
    try {
        dxMemData1History->redo();
    } catch (const StringListError& e) {
        showException(e);
    }
}

} // namespace orvane
