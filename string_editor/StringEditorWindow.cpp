/*
 * Runs the window that reads a table of strings out of a firmware image, lets the user edit the
 * rows, and writes the table back as an S-record file and, if the check box asks for it, into the
 * image. The constructor builds the controls, loads the translation table and places the window
 * last. The slots all work on one session, which holds the image, the table and the list. A
 * successful read decides whether the write button is enabled, and a write first checks the
 * session and the image field. The list's current row and the grid's follow each other. Closing a
 * visible window passes through done(), which may refuse.
 */
#include "string_editor/StringEditorWindow.h"

#include "base/CodePage.h"
#include "base/EditHistory.h"
#include "operations/ReadStrings.h"
#include "operations/WriteStrings.h"
#include "string_editor/StringItemDialog.h"
#include "string_editor/UnwrittenStrings.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FileDrop.h"
#include "widgets/FlashOutcomeBox.h"
#include "widgets/GridLook.h"
#include "widgets/MessageService.h"
#include "widgets/StatusLine.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace orvane {

namespace {

// The two address boxes start with these values in every new window, since the settings keep paths
// and geometry but no addresses. They lie 0x23C0, or 9152, apart.
constexpr int kDefaultStart = 0x227670;
constexpr int kDefaultEnd = 0x229A30;

void showTableLoadError(QWidget* parent)
{
    showNotice(parent,
               QCoreApplication::translate("orvane::StringEditorWindow", "Ошибка загрузки таблицы перекодировки"),
               QCoreApplication::translate("orvane::StringEditorWindow", "Ошибка"), MsgIcon::Error);
}

// Loads the table at `path` into `table`; a failure keeps the table before
// and says so in the one box that does not tell the kinds of failure apart.
bool loadTable(QWidget* parent, TranslationTable& table, const QString& path)
{
    ops::TableLoadOutcome loaded = ops::loadTranslationTable(path);
    if (!loaded.done()) {
        showTableLoadError(parent);
        return false;
    }
    // The caller's table is replaced only here, after the load has succeeded, so a bad file cannot
    // leave it half filled.
    table = std::move(loaded.table);
    return true;
}

} // namespace

// With the rows "Open", "Oil" and "Oven" and the first one current, "o" stays on "Open", and a
// quick "i" makes the search "oi" and moves to "Oil". The search does not wrap round to rows above
// the current one. A letter that matches nothing leaves the row alone but stays in typed_, so
// further quick letters extend the failed text.
void StringGrid::keyboardSearch(const QString& search)
{
    if (!model() || search.isEmpty())
        return;
    // The timer is invalid until its first start, so the very first key also begins a new search.
    // It is restarted at each key, so the limit applies to the gap between two letters and not to
    // the whole word.
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceLastKey_.start();
    typed_ += search;

    const QModelIndex current = currentIndex();
    int column = current.isValid() ? current.column() : 0;
    // A hidden column would match on text the user cannot see, so the search moves right to the
    // first visible one.
    while (column < model()->columnCount() && isColumnHidden(column))
        ++column;
    // The current row itself is included, so that a row already found can go on matching as more
    // letters are added.
    const int from = current.isValid() ? current.row() : 0;
    for (int row = from; row < model()->rowCount(); ++row) {
        const QModelIndex idx = model()->index(row, column);
        if (idx.data(Qt::DisplayRole).toString().startsWith(typed_, Qt::CaseInsensitive)) {
            // setCurrentIndex() calls currentChanged() before it returns. Without the flag that
            // call would clear typed_, and every letter would start a new search.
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
    // A move by mouse, arrow key or syncGridToCurrentRow() ends the search, so the next letter is
    // matched on its own from the new row.
    if (!searching_)
        typed_.clear();
    QTableView::currentChanged(current, previous);
}

// Without settings from the caller the window points at its own copy, so settings_ is never null
// and the other methods use it without a test.
StringEditorWindow::StringEditorWindow(QWidget* owner, StringEditorSettings* settings, const FontSession* fontSession)
    : QDialog(owner), settings_(settings ? settings : &ownSettings_), font_(fontSession)
{
    // The controls come first because the lines below fill them, and createWindowPlacement() lays
    // them out.
    createControls();

    setWindowTitle(tr("Редактор строк"));
    // The message box hangs on the owner because this window is not shown yet. The result is not
    // used: after a failure the window still opens, with the session's table as it was.
    loadTable(owner ? owner : this, session.LoadedTranslationTable, settings_->TranslationTablePath);
    imageField->setFileName(settings_->StringImagePath);
    tableField->setFileName(settings_->TranslationTablePath);
    writeButton->setEnabled(false);
    createWindowPlacement();
}

StringEditorWindow::~StringEditorWindow() = default;

void StringEditorWindow::createControls()
{
    setObjectName(QStringLiteral("StringEditorForm"));
    setFont(designerFont());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Qt chains widgets for the Tab key in the order they are created, so reordering these calls
    // also changes the default Tab order.
    createFileFields();
    createAddressBox();
    createCommandButtons();
    createHistoryControls();
    createTransferControls();
    createGrid();
    statusLine = new StatusLine(this);
    // A translation table dropped on the window goes into its field through
    // the same check as a table chosen by browsing.
    acceptFileDrops(
        this,
        [](const QString& path) {
            // suffix() is what follows the last dot, so "a.TRA" is taken and "a.tra.bak" is not.
            return QFileInfo(path).suffix().compare(QLatin1String("tra"), Qt::CaseInsensitive) == 0;
        },
        [this](const QString& path) { tableField->takeFile(path); });
    // This comes last because it connects controls from all the steps above, and the grid has its
    // selection model only once createGrid() has set the model.
    connectHandlers();
}

// The image and the translation table.
void StringEditorWindow::createFileFields()
{
    imageLabel = new QLabel(tr("Файл прошивки"), this);
    imageLabel->setObjectName(QStringLiteral("Label3"));

    cbUpdateFirmwareFile = new QCheckBox(tr("Вносить изменения в файл прошивки"), this);
    cbUpdateFirmwareFile->setObjectName(QStringLiteral("cbUpdateFirmwareFile"));
    cbUpdateFirmwareFile->setLayoutDirection(Qt::RightToLeft); // the text on the left of the box
    cbUpdateFirmwareFile->setChecked(true);

    imageField = new FilenameEdit(this);
    imageField->setObjectName(QStringLiteral("FilenameEdit1"));
    imageField->setFilter(tr("Все файлы (*.*)|*.*|Файлы прошивки (*.bin)|*.bin"));
    // Filter entries count from 1, so this preselects the second one, "*.bin".
    imageField->setFilterIndex(2);

    tableLabel = new QLabel(tr("Таблица перекодировки"), this);
    tableLabel->setObjectName(QStringLiteral("Label6"));

    tableField = new FilenameEdit(this);
    tableField->setObjectName(QStringLiteral("FilenameEdit2"));
    tableField->setFilter(tr("Все файлы (*.*)|*.*|Таблицы перекодировки (*.tra)|*.tra"));
    tableField->setFilterIndex(2);
    tableField->setMustExist(true);
    // The handler can turn a chosen name down through `accept`, which it does when the table does
    // not load.
    tableField->afterDialog = [this](QString& name, bool& accept) { FilenameEdit2AfterDialog(name, accept); };
}

// Where the string table starts and ends.
void StringEditorWindow::createAddressBox()
{
    addressBox = new QGroupBox(tr("Адреса таблицы строк"), this);
    addressBox->setObjectName(QStringLiteral("GroupBox1"));

    startLabel = new QLabel(tr("Начало"), addressBox);
    startLabel->setObjectName(QStringLiteral("Label1"));
    seStringOffset = new HexSpinBox(addressBox);
    seStringOffset->setObjectName(QStringLiteral("seStringOffset"));
    seStringOffset->setAlignment(Qt::AlignCenter);
    seStringOffset->setValue(kDefaultStart);
    startUnitLabel = new QLabel(QStringLiteral("h"), addressBox);
    startUnitLabel->setObjectName(QStringLiteral("Label4"));

    endLabel = new QLabel(tr("Конец"), addressBox);
    endLabel->setObjectName(QStringLiteral("Label2"));
    seEndAddress = new HexSpinBox(addressBox);
    seEndAddress->setObjectName(QStringLiteral("seEndAddress"));
    seEndAddress->setAlignment(Qt::AlignCenter);
    seEndAddress->setValue(kDefaultEnd);
    endUnitLabel = new QLabel(QStringLiteral("h"), addressBox);
    endUnitLabel->setObjectName(QStringLiteral("Label5"));
    for (QLabel* h : {startUnitLabel, endUnitLabel}) {
        QFont bold = h->font();
        bold.setBold(true);
        h->setFont(bold);
    }
}

// "Прочесть", "Создать SREC-файл" and "Выход".
void StringEditorWindow::createCommandButtons()
{
    readButton = new QPushButton(tr("Прочесть"), this);
    readButton->setObjectName(QStringLiteral("Button1"));

    writeButton = new SpeedButton(this);
    writeButton->setObjectName(QStringLiteral("RxSpeedButton1"));
    writeButton->setCaption(tr("Создать SREC-файл"));
    writeButton->setEnabled(false);

    exitButton = new QPushButton(tr("Выход"), this);
    exitButton->setObjectName(QStringLiteral("Button2"));
    // Push buttons in a QDialog are auto-default, so Enter could press them. It is switched off
    // here and on the history buttons, which leaves "Прочесть" as the one QPushButton created here
    // that keeps it.
    exitButton->setAutoDefault(false);
}

// Undo and redo of the string edits: buttons and keys.
void StringEditorWindow::createHistoryControls()
{
    strings->setObjectName(QStringLiteral("dxMemData1"));

    undoButton = new QPushButton(tr("Отменить"), this);
    undoButton->setObjectName(QStringLiteral("Button3"));
    redoButton = new QPushButton(tr("Повторить"), this);
    redoButton->setObjectName(QStringLiteral("Button4"));
    for (QPushButton* b : {undoButton, redoButton}) {
        b->setAutoDefault(false);
        // createWindowPlacement() runs later and replaces this policy with Qt::TabFocus.
        b->setFocusPolicy(Qt::NoFocus);
    }
    undoAction = new QAction(tr("Отменить"), this);
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redoAction = new QAction(tr("Повторить"), this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {undoAction, redoAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // The actions sit in no menu, and a shortcut works only once its action belongs to a
        // widget. With the window as that widget and the window context, the keys do not depend on
        // which control has the focus.
        addAction(a);
    }
}

// The string grid over the session's list, and the S-record file dialog.
void StringEditorWindow::createGrid()
{
    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("DBGridPro1"));
    // The model has to be set before the columns are hidden and sized, because the header has no
    // sections without one. Setting another model later would give the grid a new selection model,
    // and the connection made in connectHandlers() would stay on the old one.
    grid->setModel(strings);
    applyGridLook(grid, 1);
    // The column exists in the model but is not shown, and keyboardSearch() steps over it.
    grid->setColumnHidden(StringList::ColDATA, true);
    {
        QHeaderView* header = grid->horizontalHeader();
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

    sRecordDialog.defaultExt = QStringLiteral("s3");
    sRecordDialog.filter = QStringLiteral("All Files (*.*)|*.*|SREC Files (*.s3)|*.s3");
    sRecordDialog.filterIndex = 2;
}

// Every control to its handler.
void StringEditorWindow::connectHandlers()
{
    connect(readButton, &QPushButton::clicked, this, &StringEditorWindow::Button1Click);
    connect(writeButton, &QToolButton::clicked, this, &StringEditorWindow::Button2Click);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
    connect(undoButton, &QPushButton::clicked, this, &StringEditorWindow::undoEdit);
    connect(redoButton, &QPushButton::clicked, this, &StringEditorWindow::redoEdit);
    connect(undoAction, &QAction::triggered, this, &StringEditorWindow::undoEdit);
    connect(redoAction, &QAction::triggered, this, &StringEditorWindow::redoEdit);
    connect(history, &EditHistory::changed, this, &StringEditorWindow::UpdateHistoryControls);
    // Called once by hand, so that the buttons, keys and tool tips match the history before its
    // first change is signalled.
    UpdateHistoryControls();
    // The item editor loads the list's current row, not the grid's, so the list is moved to the
    // clicked row before the editor opens.
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            strings->setCurrentRow(index.row());
        DBGridPro1DblClick();
    });
    // These two connections keep list and grid on the same row, and each side tests for a
    // difference first, which stops the loop. A click on row 5 moves the list to 5, the list
    // signals back, and syncGridToCurrentRow() finds the grid already there and returns.
    connect(strings, &StringList::currentRowChanged, this, &StringEditorWindow::syncGridToCurrentRow);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != strings->currentRow())
            strings->setCurrentRow(current.row());
    });
}

void StringEditorWindow::syncGridToCurrentRow(int row)
{
    // A list without a current row, or a row outside the model, leaves the grid's selection as it
    // is.
    if (row < 0 || row >= strings->rowCount())
        return;
    const QModelIndex now = grid->selectionModel()->currentIndex();
    if (now.row() == row)
        return;
    // The focused column is kept, since type-ahead searches in it. The first move in a grid
    // without a current cell uses the record number column.
    const int column = now.isValid() ? now.column() : StringList::ColRecId;
    grid->selectionModel()->setCurrentIndex(strings->index(row, column),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void StringEditorWindow::Button1Click()
{
    // An image that cannot be opened changes nothing and says nothing.
    statusLine->clearMessage();
    // Questions that come up during the read are put to the user through this object, with this
    // window as their parent.
    StringEditorQuestions questions(this);
    const ops::ReadStringsOutcome read =
        ops::readStrings(session, {imageField->fileName(), seStringOffset->value(), seEndAddress->value()}, questions);
    // A read that finds no rows disables writing. After a failed read the button keeps its earlier
    // state, and only an area that is too large gets a message.
    if (read.done())
        writeButton->setEnabled(read.rows > 0);
    else if (read.areaTooLarge)
        statusLine->showRefused(read.message.text());
}

// The checks run from cheap to costly: strings present, image field in agreement, S-record name
// chosen. Only then is anything written. Each refusal after the first is shown in the status line.
void StringEditorWindow::Button2Click()
{
    if (!ops::requireStrings(session).done())
        return;
    statusLine->clearMessage();
    // A field that names another file than the one read costs no file name.
    if (const std::optional<Message> other =
            ops::otherImageNamed(session.LoadedImage, imageField->fileName(), cbUpdateFirmwareFile->isChecked())) {
        statusLine->showRefused(other->text());
        showNotice(this, other->text(), tr("Ошибка"), MsgIcon::Error);
        return;
    }
    // Cancelling the dialog leaves both files untouched.
    const QStringList inputs{imageField->fileName(), session.LoadedImage.path(), settings_->TranslationTablePath};
    // The same list of paths goes to the dialog and later into the request, so both judge the
    // chosen name against the same files.
    const QString sRecordPath = sRecordDialog.execute(this, inputs);
    if (sRecordPath.isEmpty()) {
        statusLine->showRefused(tr("имя файла не выбрано"));
        return;
    }
    ops::WriteStringsRequest request;
    request.imagePath = imageField->fileName();
    request.delivery.sRecordPath = sRecordPath;
    request.delivery.updateImage = cbUpdateFirmwareFile->isChecked();
    request.delivery.inputs = inputs;
    // The lambda limits the life of the busy cursor to the write itself, so the normal cursor is
    // back before the result box opens.
    const ops::WriteStringsOutcome out = [&] {
        const BusyCursor busy; // a big image on a slow disk
        return ops::writeStrings(session, request);
    }();
    // If the flash part went well, the reason for a failure is in the outcome's own message,
    // otherwise in the flash result.
    if (out.done())
        statusLine->showWritten(sRecordPath, QFileInfo(sRecordPath).size(), out.imageUpdated);
    else // the status line says what the box says
        statusLine->showRefused(out.flash.ok() ? out.message.text() : out.flash.uiMessage());
    showFlashOutcome(this, out.flash, out.refused() ? out.message : Message());
}

// Both a double click and Enter in the grid end here, and the editor works on the list's current
// row.
void StringEditorWindow::DBGridPro1DblClick()
{
    // Without a row there is nothing to edit, and no dialog opens.
    if (!strings->hasCurrent())
        return;
    auto* dialog = new StringItemDialog(this, font_);
    // exec() runs its own event loop, so other code can run while the dialog is open and reach it
    // through this member. It is reset before the delete, so it never points at a destroyed
    // dialog.
    StringItemEditorDlg = dialog;
    dialog->loadCurrentRow();
    dialog->exec();
    StringItemEditorDlg = nullptr;
    delete dialog;
}

void StringEditorWindow::FilenameEdit2AfterDialog(QString& name, bool& accept)
{
    // The setting changes only after the table has loaded, so it goes on naming the table in use.
    // Export and write take the path from there.
    if (!loadTable(this, session.LoadedTranslationTable, name)) {
        accept = false;
        return;
    }
    settings_->TranslationTablePath = name;
}

// Stores the image path and the geometry. The table's path needs no saving here, because it is
// stored when the table is chosen.
void StringEditorWindow::FormClose()
{
    settings_->StringImagePath = imageField->fileName();
    // For a maximized window the normal size is kept, otherwise the next opening would get an
    // ordinary window as large as the screen.
    settings_->Geometry = isMaximized() ? normalGeometry() : geometry();
}

// Returning without calling QDialog::done() keeps the window open, and QDialog then ignores the
// close event that led here. The settings are stored only once closing is certain.
void StringEditorWindow::done(int result)
{
    // "Выход", the close box and Escape all end here.
    if (!closeAsked_ && !mayClose())
        return;
    FormClose();
    QDialog::done(result);
}

bool StringEditorWindow::mayClose() { return mayDropUnwrittenStrings(this, *strings); }

void StringEditorWindow::closeAsked()
{
    // The flag is not cleared again, so from here on this window closes without asking. Call this
    // only when mayClose() has returned true and the window is finished with.
    closeAsked_ = true;
    done(QDialog::Rejected);
}

// For a visible window QDialog::closeEvent() calls reject(), which leads to done() and from there
// to FormClose(). The test must come before that call, while the window's state is still the
// original one.
void StringEditorWindow::closeEvent(QCloseEvent* event)
{
    // A window closed while hidden gets no done(); the path is kept all the same.
    if (!isVisible())
        FormClose();
    QDialog::closeEvent(event);
}

// With the label "x" the undo tip reads "Отменить: x (Ctrl+Z)", and with no label "Отменить
// (Ctrl+Z)". Buttons and actions are switched separately, because a disabled button does not stop
// the action's shortcut.
void StringEditorWindow::UpdateHistoryControls()
{
    const auto withLabel = [](const QString& verb, const QString& label) {
        return label.isEmpty() ? verb : verb + QStringLiteral(": ") + label;
    };
    undoButton->setEnabled(history->canUndo());
    redoButton->setEnabled(history->canRedo());
    undoAction->setEnabled(history->canUndo());
    redoAction->setEnabled(history->canRedo());
    undoButton->setToolTip(withLabel(tr("Отменить"), history->undoLabel()) + QStringLiteral(" (Ctrl+Z)"));
    redoButton->setToolTip(withLabel(tr("Повторить"), history->redoLabel()) +
                           QStringLiteral(" (Ctrl+Shift+Z, Ctrl+Y)"));
}

// The history forgets its steps whenever the list is filled anew, so a step
// whose row is gone is a fault of the program, not of the user.
void StringEditorWindow::undoEdit()
{
    // The slot is public, so it tests for itself and does not rely on the button and the action
    // being disabled.
    if (history->canUndo())
        history->undo();
}

void StringEditorWindow::redoEdit()
{
    if (history->canRedo())
        history->redo();
}

} // namespace orvane
