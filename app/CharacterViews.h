#pragma once

#include "app/MainWindowSettings.h"
#include "fonts/FontSession.h"
#include "glyph_editor/GlyphEditorDialog.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSpinBox>
#include <QTableView>
#include <QWidget>

#include <functional>

#include "widgets/CharacterMap.h"

namespace orvane {

// The loaded variant's characters as the window shows them: the grid, the
// character map that can stand in its place, the glyph column's zoom, the
// grid's pop-up menu with the reduction of one character, and the glyph
// editor opened on a row.
class CharacterViews : public QObject {
    Q_OBJECT
public:
    CharacterViews(QWidget* window, FontSession& session, MainWindowSettings& settings);

    QTableView* grid;               // DBGridPro1, over the session's list dxMemData1
    QMenu* gridMenu;                // PopupMenu1
    QAction* removeCharacterAction; // N1
    // The zoom of the glyph column, 1× to 8×: the box beside the grid, Ctrl
    // with the wheel over the grid, and Ctrl with plus or minus.
    QSpinBox* seGlyphZoom;
    QAction* zoomInAction;  // Ctrl++ and Ctrl+=
    QAction* zoomOutAction; // Ctrl+-
    // The characters as a map of glyph cells in the grid's place, the same
    // rows and the same current row; the action switches between the two.
    CharacterMap* characterMap = nullptr;  // CharacterMap
    QAction* characterMapAction = nullptr; // CharacterMapAction, "Карта символов", Ctrl+M

    // The map comes last, its entry at the end of the pop-up menu.
    void createCharacterMap(bool shown);

    // The glyph editor while it is open.
    GlyphEditorDialog* glyphEditor() const { return glyphEditor_; }
    // How an opening shows the glyph editor: modally, unless a test puts
    // something else here.
    void setGlyphEditorShow(std::function<void(GlyphEditorDialog&)> show) { showGlyphEditor_ = std::move(show); }

public slots:
    void PopupMenu1Popup();
    // "Удалить символ": the current row reduced to width 1.
    void N1Click();
    // The glyph editor on the current row.
    void DBGridPro1DblClick();
    // The glyph column's zoom and the height of the rows that follows from it.
    void SetGlyphZoom(int zoom);
    // The grid or the character map in its place.
    void ShowCharacterMap(bool shown);

private:
    void connectGridKeys();
    void syncGridToCurrentRow(int row);
    void fitRowsToZoom();

    QWidget* window_;
    FontSession& session_;
    CharacterList* characters_;
    MainWindowSettings& settings_;
    GlyphEditorDialog* glyphEditor_ = nullptr;
    std::function<void(GlyphEditorDialog&)> showGlyphEditor_;
};

} // namespace orvane
