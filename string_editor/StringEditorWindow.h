#pragma once

#include "image/FirmwareImage.h"
#include "strings/StringList.h"
#include "strings/StringSession.h"
#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"
#include "widgets/StatusLine.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QTableView>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

class FontSession;
class StringItemDialog;

// The settings values the string editor shares with the main window, which
// loads and saves them with the settings file.
struct StringEditorSettings {
    QString TranslationTablePath;
    QString StringImagePath;
    // Where the window stood when it was closed last (none: centred on its
    // owner at its designed size).
    std::optional<QRect> Geometry;
};

// The string grid: read-only rows with a type-ahead search. Typed letters move
// to the first row, from the current one down, whose text in the focused column
// begins with everything typed so far, ignoring case. Letters typed further
// apart than the platform's keyboard input interval, or after the current row
// was moved some other way, start a new search.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString& search) override;
    QString typedSoFar() const { return typed_; }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QString typed_;
    QElapsedTimer sinceLastKey_;
    bool searching_ = false;
};

// The string editor window "Редактор строк": reads the image's string table
// between two offsets, lists the strings in the desktop code page, opens the
// item editor on a row and writes the table back.
class StringEditorWindow : public QDialog {
    Q_OBJECT
public:
    // `settings` empty: the window keeps values of its own. `font` is the
    // session whose loaded variant the item editor draws its text in (none:
    // no preview). Both must outlive the window.
    explicit StringEditorWindow(QWidget* owner = nullptr, StringEditorSettings* settings = nullptr,
                                const FontSession* font = nullptr);
    ~StringEditorWindow() override;

    QLabel* imageLabel; // Label3
    QCheckBox* cbUpdateFirmwareFile;
    FilenameEdit* imageField; // FilenameEdit1
    QLabel* tableLabel;       // Label6
    FilenameEdit* tableField; // FilenameEdit2
    QGroupBox* addressBox;    // GroupBox1
    QLabel* startLabel;       // Label1
    HexSpinBox* seStringOffset;
    QLabel* startUnitLabel; // Label4
    QLabel* endLabel;       // Label2
    HexSpinBox* seEndAddress;
    QLabel* endUnitLabel;         // Label5
    QPushButton* readButton;      // Button1
    SpeedButton* writeButton;     // RxSpeedButton1
    QPushButton* exitButton;      // Button2
    StringGrid* grid;             // DBGridPro1
    SaveFileDialog sRecordDialog; // SaveDialog1
    StatusLine* statusLine;       // StatusLine: how the last write ended

    // The table, the list and its history of this opening.
    StringSession session;
    StringList* strings = &session.strings; // dxMemData1
    StringEditorSettings& settings() { return *settings_; }
    // The item editor while it is open.
    StringItemDialog* StringItemEditorDlg = nullptr;

    // Undo and redo of the string edits of this window, emptied by "Прочесть":
    // the buttons above "Выход" and the keys Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    EditHistory* history = session.strings.history(); // dxMemData1History
    QPushButton* undoButton = nullptr;                // Button3, "Отменить"
    QPushButton* redoButton = nullptr;                // Button4, "Повторить"
    QAction* undoAction = nullptr;                    // Action1, undo
    QAction* redoAction = nullptr;                    // Action2, redo

    // The rows as they stand sent out as a PO or CSV file (by its extension)
    // for translation, and translations from one taken back into the list.
    QToolButton* transferButton = nullptr; // PoCsvButton, "PO/CSV"
    QAction* exportPoAction = nullptr;     // ExportPoAction, "Экспорт PO…"
    QAction* importPoAction = nullptr;     // ImportPoAction, "Импорт PO…"
    SaveFileDialog exportDialog;           // ExportPoDialog
    // Tests set it to name the file to import without a dialog.
    std::function<QString()> chooseImportFile;
    // Checked: PO entries one per row, keyed by the row's offset (the files
    // of earlier versions); else one per text, which carries to other builds.
    QAction* offsetContextsAction = nullptr; // OffsetContextsAction

public slots:
    void Button1Click(); // "Прочесть"
    void Button2Click(); // "Создать SREC-файл": the string writer
    void DBGridPro1DblClick();
    void FilenameEdit2AfterDialog(QString& name, bool& accept);
    void FormClose();
    void undoEdit();
    void redoEdit();
    void UpdateHistoryControls();
    void chooseAndExportTranslations();
    void chooseAndImportTranslations();
    // Closing the main window: asks the window's own question (the strings
    // not written) as closing the window does; true when it may close.
    bool mayClose();
    // Closes the window once mayClose() said yes, asking nothing again.
    void closeAsked();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createFileFields();
    void createAddressBox();
    void createCommandButtons();
    void createHistoryControls();
    void createTransferControls();
    void createGrid();
    void connectHandlers();
    void syncGridToCurrentRow(int row);
    void createWindowPlacement();
    void layOutControls();

    bool closeAsked_ = false; // the question was answered for this close
    StringEditorSettings ownSettings_;
    StringEditorSettings* settings_;
    const FontSession* font_;
};

} // namespace orvane
