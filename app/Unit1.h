#pragma once

#include "fonts/CharacterList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"

namespace orvane {

class EditHistory;

// The font editor window, the program's main window: the image file, the font
// directory and its variants, the character grid, and the buttons that read,
// write and open the other editors.
class TOrvaneFontEditorMain : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` empty: the executable's path with ".ini".
    explicit TOrvaneFontEditorMain(QWidget* parent = nullptr, const QString& settingsPath = QString());
    ~TOrvaneFontEditorMain() override;

    // Controls, with the names the window has always had.
    QLabel* Label4;
    FilenameEdit* FilenameEdit1;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label3;
    HexSpinBox* seFontTableOffset;
    QLabel* Label2;
    QComboBox* cbFontVariants;
    QPushButton* Button1;
    QPushButton* Button3;
    QCheckBox* cbUpdateFirmwareFile;
    QTableView* DBGridPro1;
    SpeedButton* Button2;
    SpeedButton* RxSpeedButton1;
    QPushButton* Button4;
    QMenu* PopupMenu1;
    QAction* N1;
    SaveFileDialog SaveDialog1;
    CharacterList* dxMemData1;

    // Editing aids: undo and redo of the character list (buttons, the grid's
    // pop-up menu and the keyboard), the font's size against its room, and the
    // export of the variant as a PNG sheet.
    EditHistory* dxMemData1History;
    QPushButton* Button5; // "Отменить"
    QPushButton* Button6; // "Повторить"
    QAction* N2;          // "Отменить", Ctrl+Z
    QAction* N3;          // "Повторить", Ctrl+Shift+Z and Ctrl+Y
    QAction* N4;          // "Экспорт в PNG…"
    QFrame* Panel1;       // the size meter
    QLabel* Label5;
    QLabel* Label6;
    SaveFileDialog SaveDialog2; // the PNG sheet's file

public slots:
    // Reading the font directory and a variant.
    void Button3Click();
    void ComboBox1Change();
    void cbFontVariantsChange();
    void Button1Click();
    // Writing the font and reducing a character.
    void Button2Click();
    void PopupMenu1Popup();
    void N1Click();
    // The other editors.
    void DBGridPro1DblClick();
    void RxSpeedButton1Click();
    // Closing.
    void Button4Click();
    bool FormCloseQuery();
    void FormClose();
    void dxMemData1AfterPost();
    // Editing aids.
    void Button5Click(); // undo
    void Button6Click(); // redo
    void N4Click();      // export as a PNG sheet
    void UpdateSizeMeter();
    void UpdateHistoryControls();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createEditingAids();
    void loadSettings();
    void syncGridToCurrentRow(int row);
};

} // namespace orvane
