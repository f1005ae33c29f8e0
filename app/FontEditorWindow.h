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
    // The file "Сравнить с…" compares the image with (a dialog unless set).
    void setCompareFileChooser(std::function<QString()> choose);
    // The save dialogs of the S-record file, the PNG sheet and the exported
    // font file; tests answer them through their `choose`.
    enum class SavedFile { SRecord, PngSheet, FontFile };
    SaveFileDialog& saveDialog(SavedFile file);

    // The image's directory, the loaded variant and its character list.
    FontSession fontSession;
    MainWindowSettings settings;

private:
    StatusLine* statusLine_ = nullptr;
    FontSource* source_ = nullptr;
    RecentImagesMenu* recent_ = nullptr;
    CharacterViews* views_ = nullptr;
    EditingAids* aids_ = nullptr;
    FontWriting* writing_ = nullptr;
    FontFileTransfer* transfer_ = nullptr;
    ImageSurvey* survey_ = nullptr;

    SpeedButton* stringEditorButton = nullptr; // RxSpeedButton1
    QPushButton* exitButton = nullptr;         // Button4

    // The string editor while it is open (the font files take its loaded
    // translation table).
    StringEditorWindow* StringEditorForm = nullptr;

public:
    // An image put at the front of the recent images, as a read or a write
    // that went through puts it.
    void rememberImage(const QString& path) { recent_->rememberImage(path); }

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
    void loadSettings(const ProfileLoad& loaded);
    void setTabOrders();
    void layOutControls();
    void placeWindow(const ProfileIni& ini);
    WindowSettingsValues windowSettings() const;
};

} // namespace orvane
