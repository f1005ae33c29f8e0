#pragma once

#include "app/CharacterViews.h"
#include "app/EditingAids.h"
#include "app/FontFileTransfer.h"
#include "app/FontSource.h"
#include "app/FontWriting.h"
#include "app/ImageSurvey.h"
#include "app/MainWindowSettings.h"
#include "app/RecentImagesMenu.h"
#include "app/WindowSettings.h"
#include "fonts/FontSession.h"
#include "glyph_editor/GlyphEditorDialog.h"
#include "string_editor/StringEditorWindow.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

#include "widgets/SessionDocuments.h"
#include "widgets/SpeedButton.h"
#include "widgets/StatusLine.h"

namespace orvane {

// The font editor window, the program's main window. Each part of it is a
// class of its own that makes its controls on this window: where the fonts
// come from (FontSource), the recent images, the character views, the editing
// aids, the writer with its size meter, the font files and the survey of the
// image. The window lays them out, opens the string editor, keeps the
// settings and asks before it closes.
class FontEditorWindow : public QWidget {
    Q_OBJECT
public:
    // `settingsPath` empty: the executable's path with ".ini".
    explicit FontEditorWindow(QWidget* parent = nullptr, const QString& settingsPath = QString());
    ~FontEditorWindow() override;

    // The image named on the command line: it stands in the image field for
    // this run, and the settings keep their own unless the field is changed.
    void setImageForThisRun(const QString& path);

    // Test seams: how an opening shows the glyph editor (modally unless set),
    // the font file an import takes and the codes "Удалить символы…" reduces
    // (dialogs unless set).
    void setGlyphEditorShow(std::function<void(GlyphEditorDialog&)> show);
    void setFontFileChooser(std::function<BdfImportChoice()> choose);
    void setCodeRangeQuestion(std::function<QString()> ask);

    // The image's directory, the loaded variant and its character list, with
    // the list's undo stack, whose clean state is `UnsavedChanges`.
    FontDocument fontDocument;
    FontSession& fontSession = fontDocument.session;
    MainWindowSettings settings;

private:
    StatusLine* statusLine_;
    FontSource* source_;
    RecentImagesMenu* recent_;
    CharacterViews* views_;
    EditingAids* aids_;
    FontWriting* writing_;
    FontFileTransfer* transfer_;
    ImageSurvey* survey_;

public:
    // The string editor while it is open.
    StringEditorWindow* StringEditorForm = nullptr;
    SpeedButton* stringEditorButton; // RxSpeedButton1
    QPushButton* exitButton;         // Button4

    // The parts' controls and handlers as the window's own, for the tests
    // that still reach them here rather than through the controls.
    QLabel*& imageLabel;
    FilenameEdit*& imageField;
    QLabel*& fontListLabel;
    QComboBox*& fontList;
    QLabel*& offsetLabel;
    HexSpinBox*& seFontTableOffset;
    QLabel*& variantListLabel;
    QComboBox*& variantList;
    QPushButton*& readVariantButton;
    QPushButton*& readFontsButton;
    QCheckBox*& cbUpdateFirmwareFile;
    QTableView*& grid;
    SpeedButton*& writeButton;
    QMenu*& gridMenu;
    QAction*& removeCharacterAction;
    SaveFileDialog& sRecordDialog;
    CharacterList* characters = &fontSession.characters;
    UndoDocument*& history;
    QPushButton*& undoButton;
    QPushButton*& redoButton;
    QAction*& undoAction;
    QAction*& redoAction;
    QAction*& exportPngAction;
    QFrame*& sizeMeter;
    QLabel*& sizeMeterTitle;
    QLabel*& sizeMeterText;
    SaveFileDialog& pngDialog;
    QAction*& importBdfAction;
    QAction*& exportBdfAction;
    QAction*& removeCharactersAction;
    SaveFileDialog& bdfDialog;
    QPushButton*& surveyButton;
    QAction*& mapAction;
    QAction*& compareAction;
    QSpinBox*& seGlyphZoom;
    QAction*& zoomInAction;
    QAction*& zoomOutAction;
    QToolButton*& recentImagesButton;
    QMenu*& recentImagesMenu;
    CharacterMap*& characterMap;
    QAction*& characterMapAction;
    StatusLine*& statusLine;
    GlyphEditorDialog* glyphEditor() const { return views_->glyphEditor(); }

    void Button3Click() { source_->Button3Click(); }
    void ComboBox1Change() { source_->ComboBox1Change(); }
    void cbFontVariantsChange() { source_->cbFontVariantsChange(); }
    void Button1Click() { source_->Button1Click(); }
    void Button2Click() { writing_->Button2Click(); }
    void PopupMenu1Popup() { views_->PopupMenu1Popup(); }
    void N1Click() { views_->N1Click(); }
    void DBGridPro1DblClick() { views_->DBGridPro1DblClick(); }
    void undoEdit() { aids_->undoEdit(); }
    void redoEdit() { aids_->redoEdit(); }
    void exportPngSheet() { aids_->exportPngSheet(); }
    void chooseAndImportFontFile() { transfer_->chooseAndImportFontFile(); }
    void chooseAndExportFontFile() { transfer_->chooseAndExportFontFile(); }
    void askAndRemoveCharacters() { transfer_->askAndRemoveCharacters(); }
    void importBdfFile(const QString& path, int shiftDown = 0) { transfer_->importBdfFile(path, shiftDown); }
    void exportBdfFile(const QString& path) { transfer_->exportBdfFile(path); }
    void removeCharacterRange(const QString& ranges) { transfer_->removeCharacterRange(ranges); }
    std::optional<int> askBdfShift() { return transfer_->askBdfShift(); }
    void showImageMap() { survey_->showImageMap(); }
    void compareWithImage() { survey_->compareWithImage(); }
    void ShowImageDiff(const QString& otherPath) { survey_->ShowImageDiff(otherPath); }
    void SetGlyphZoom(int zoom) { views_->SetGlyphZoom(zoom); }
    void ShowCharacterMap(bool shown) { views_->ShowCharacterMap(shown); }
    void rememberImage(const QString& path) { recent_->rememberImage(path); }
    const QStringList& recentImages() const { return recent_->images(); }

public slots:
    // The string editor, modal.
    void RxSpeedButton1Click();
    // Closing.
    void Button4Click();
    bool FormCloseQuery();
    void FormClose();
    void dxMemData1AfterPost();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString imageForThisRun_, imageFromSettings_; // see setImageForThisRun
    void loadSettings();
    void setTabOrders();
    void layOutControls();
    void placeWindow();
    WindowSettingsValues windowSettings() const;
};

} // namespace orvane
