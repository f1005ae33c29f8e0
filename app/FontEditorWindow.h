#pragma once

#include "app/WindowSettings.h"
#include "fonts/CharacterList.h"
#include "fonts/FontSession.h"
#include "glyph_editor/GlyphEditorDialog.h"
#include "string_editor/StringEditorWindow.h"
#include "strings/TranslationTable.h"
#include "widgets/SessionDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "widgets/CharacterMap.h"
#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"
#include "widgets/StatusLine.h"

namespace orvane {

// The font file "Импорт BDF…" imports, and how many rows its glyphs move
// down first (negative: up). Empty: cancelled.
struct BdfImportChoice {
    BdfImportChoice(QString file = QString(), int shift = 0) : path(std::move(file)), shiftDown(shift) {}
    QString path;
    int shiftDown = 0;
};

// The values the main window loads from the settings file at start and writes
// back when it closes; the editors get their part of them.
struct MainWindowSettings : SimbolEditorSettings, StringEditorSettings {
    QString SettingsPath;
};

// The font editor window, the program's main window: the image file, the font
// directory and its variants, the character grid, and the buttons that read,
// write and open the other editors.
class FontEditorWindow : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` empty: the executable's path with ".ini".
    explicit FontEditorWindow(QWidget* parent = nullptr, const QString& settingsPath = QString());
    ~FontEditorWindow() override;

    // The image named on the command line: it stands in the image field for
    // this run, and the settings keep their own unless the field is changed.
    void setImageForThisRun(const QString& path);

    // The image's directory, the loaded variant and its character list, with
    // the list's undo stack, whose clean state is `UnsavedChanges`.
    FontDocument fontDocument;
    FontSession& fontSession = fontDocument.session;
    MainWindowSettings settings;
    // The glyph editor and the string editor while they are open.
    GlyphEditorDialog* SimbolEditorDlg = nullptr;
    StringEditorWindow* StringEditorForm = nullptr;
    // How an opening shows the glyph editor: modally, unless a test puts
    // something else here.
    std::function<void(GlyphEditorDialog&)> ShowSimbolEditorModal;

    // Controls. The comment names each one's objectName, the name it has
    // always had in the designer (tests find controls by it).
    QLabel* imageLabel;       // Label4
    FilenameEdit* imageField; // FilenameEdit1
    QLabel* fontListLabel;    // Label1
    QComboBox* fontList;      // ComboBox1
    QLabel* offsetLabel;      // Label3
    HexSpinBox* seFontTableOffset;
    QLabel* variantListLabel;       // Label2
    QComboBox* variantList;         // cbFontVariants
    QPushButton* readVariantButton; // Button1
    QPushButton* readFontsButton;   // Button3
    QCheckBox* cbUpdateFirmwareFile;
    QTableView* grid;                                    // DBGridPro1
    SpeedButton* writeButton;                            // Button2
    SpeedButton* stringEditorButton;                     // RxSpeedButton1
    QPushButton* exitButton;                             // Button4
    QMenu* gridMenu;                                     // PopupMenu1
    QAction* removeCharacterAction;                      // N1
    SaveFileDialog sRecordDialog;                        // SaveDialog1
    CharacterList* characters = &fontSession.characters; // dxMemData1

    // Editing aids: undo and redo of the character list (buttons, the grid's
    // pop-up menu and the keyboard), the font's size against its room, and the
    // export of the variant as a PNG sheet.
    UndoDocument* history = &fontDocument.history; // dxMemData1History
    QPushButton* undoButton;                       // Button5, "Отменить"
    QPushButton* redoButton;                       // Button6, "Повторить"
    QAction* undoAction;                           // N2, "Отменить", Ctrl+Z
    QAction* redoAction;                           // N3, "Повторить", Ctrl+Shift+Z and Ctrl+Y
    QAction* exportPngAction;                      // N4, "Экспорт в PNG…"
    QFrame* sizeMeter;                             // Panel1, the size meter
    QLabel* sizeMeterTitle;                        // Label5
    QLabel* sizeMeterText;                         // Label6
    SaveFileDialog pngDialog;                      // SaveDialog2, the PNG sheet's file

    // The loaded variant to and from a BDF (or PCF) font file, and a range
    // of characters reduced to width 1 at once.
    QAction* importBdfAction;        // N7, "Импорт BDF…"
    QAction* exportBdfAction;        // N8, "Экспорт BDF…"
    QAction* removeCharactersAction; // N9, "Удалить символы…"
    SaveFileDialog bdfDialog;        // SaveDialog3, the exported font's file
    // The font file to import and the shift of its glyphs; an open-file
    // dialog and then a dialog with the shift (0 at first) unless a test puts
    // something else here.
    std::function<BdfImportChoice()> chooseBdfToImport;
    // The codes "Удалить символы…" reduces, as "0x00-0x1F,0x98"; a dialog
    // unless a test puts something else here. Empty: cancelled.
    std::function<QString()> askCodeRange;

    // The map of the image and its diff against another file.
    QPushButton* surveyButton; // Button7, "Карта прошивки", with its menu of the two below
    QAction* mapAction;        // N5, "Карта прошивки"
    QAction* compareAction;    // N6, "Сравнить с…"

    // The zoom of the glyph column, 1× to 8×: the box beside the grid, Ctrl
    // with the wheel over the grid, and Ctrl with plus or minus.
    QSpinBox* seGlyphZoom;
    QAction* zoomInAction;  // Ctrl++ and Ctrl+=
    QAction* zoomOutAction; // Ctrl+-

    // The images read or written last, newest first, offered above the field.
    QToolButton* recentImagesButton = nullptr; // RecentImagesButton, "Недавние", with its menu
    QMenu* recentImagesMenu = nullptr;         // RecentImagesMenu
    QStringList recentImages;

    // The characters as a map of glyph cells in the grid's place, the same
    // rows and the same current row; the action switches between the two.
    CharacterMap* characterMap = nullptr; // CharacterMap
    QAction* characterMapAction;          // CharacterMapAction, "Карта символов", Ctrl+M

    // How the last write or export ended, along the window's bottom edge.
    StatusLine* statusLine; // StatusLine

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
    // Asks `question`, then four times again whether the user is sure, and
    // when every answer was yes says twice what it thinks of that.
    bool askInsistently(const QString& question);
    void FormClose();
    void dxMemData1AfterPost();
    // The row current in the grid and the character map (their one selection
    // model), or -1; making a row current selects it there.
    int currentRow() const;
    void setCurrentRow(int row);
    // Editing aids.
    void undoEdit();
    void redoEdit();
    void exportPngSheet();
    // A font file (BDF or PCF) chosen, then imported; exported to one chosen.
    void chooseAndImportFontFile();
    void chooseAndExportFontFile();
    // Asks for a range of codes and reduces them to width 1.
    void askAndRemoveCharacters();
    void importBdfFile(const QString& path, int shiftDown = 0);
    void exportBdfFile(const QString& path);
    void removeCharacterRange(const QString& ranges);
    // The dialog before an import that asks how many rows the glyphs move
    // down (0 at first); nothing when it is cancelled.
    std::optional<int> askBdfShift();
    void UpdateSizeMeter();
    void UpdateHistoryControls();
    // The image map and diff.
    void showImageMap();
    void compareWithImage();
    void SurveyVariantChosen(int font, int variant);
    void ShowImageDiff(const QString& otherPath);
    // The glyph column's zoom and the height of the rows that follows from it.
    void SetGlyphZoom(int zoom);
    // The grid or the character map in its place.
    void ShowCharacterMap(bool shown);
    // The recent images.
    void RecentImageChosen(const QString& path);
    void rememberImage(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString imageForThisRun_, imageFromSettings_; // see setImageForThisRun
    // The font and variant the list was read from, named in an exported file.
    QString loadedFontName_;
    int loadedVariant_ = 0;
    void createControls();
    void createImageControls();
    void createFontControls();
    void createGrid();
    void createCommandButtons();
    void createGridMenu();
    void setTabOrders();
    void connectHandlers();
    void createEditingAids();
    void createBdfActions();
    QString loadedVariantName() const;
    // The table the font files' codes go through: the string editor's while
    // it is open with one loaded, else the settings' (empty when that does
    // not load; `loaded` says which).
    TranslationTable fontFileTable(bool* loaded = nullptr) const;
    // Puts the rows that differ into the list as one undo step.
    bool postRows(const std::vector<CharRecord>& rows, const QString& stepLabel);
    void createSurveyControls();
    void createRecentImages();
    void fillRecentImagesMenu();
    void createHistoryButtons();
    void createSizeMeter();
    void createHistoryActions();
    void connectEditingAids();
    void loadSettings();
    void createWindowPlacement();
    void layOutControls();
    void createZoomControls();
    void createCharacterMap(bool shown);
    void connectGridKeys();
    void fitRowsToZoom();
    WindowSettingsValues windowSettings() const;
    // A write refused before anything was written, in its box and the status line.
    void showWriteRefusal(const QString& text, bool tooLarge);
};

} // namespace orvane
