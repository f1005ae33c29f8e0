#pragma once

#include "strings/StringList.h"
#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cstdint>

namespace orvane {

class EditHistory;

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
class TStringEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TStringEditorForm(QWidget* owner = nullptr);
    ~TStringEditorForm() override;

    QLabel* Label3;
    QCheckBox* cbUpdateFirmwareFile;
    FilenameEdit* FilenameEdit1;
    QLabel* Label6;
    FilenameEdit* FilenameEdit2;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    HexSpinBox* seStringOffset;
    QLabel* Label4;
    QLabel* Label2;
    HexSpinBox* seEndAddress;
    QLabel* Label5;
    QPushButton* Button1;
    SpeedButton* RxSpeedButton1;
    QPushButton* Button2;
    StringGrid* DBGridPro1;
    StringList* dxMemData1;
    SaveFileDialog SaveDialog1;

    // Undo and redo of the string edits of this window, emptied by "Прочесть":
    // the buttons above "Выход" and the keys Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    EditHistory* dxMemData1History = nullptr;
    QPushButton* Button3 = nullptr; // "Отменить"
    QPushButton* Button4 = nullptr; // "Повторить"
    QAction* Action1 = nullptr;     // undo
    QAction* Action2 = nullptr;     // redo

    // The start offset of the last read; the writer puts the table back here.
    std::int32_t StringTableOffset = 0;

public slots:
    void Button1Click(); // "Прочесть"
    void Button2Click(); // "Создать SREC-файл": the string writer
    void DBGridPro1DblClick();
    void FilenameEdit2AfterDialog(QString& name, bool& accept);
    void FormClose();
    void Button3Click(); // undo
    void Button4Click(); // redo
    void UpdateHistoryControls();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void syncGridToCurrentRow(int row);
};

// The string editor while it exists; the item editor reaches the list through it.
inline TStringEditorForm* StringEditorForm = nullptr;

} // namespace orvane
