#pragma once

#include "fonts/FontSession.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include "widgets/SaveFileDialog.h"
#include "widgets/StatusLine.h"

namespace orvane {

class EditHistory;

// Editing aids of the character list: undo and redo (buttons, the grid's
// pop-up menu and the keyboard), and the export of the loaded variant as a
// PNG sheet.
class EditingAids : public QObject {
    Q_OBJECT
public:
    // The actions go into the window (their shortcuts) and into `gridMenu`.
    EditingAids(QWidget* window, FontSession& session, QMenu* gridMenu, StatusLine* statusLine);

    EditHistory* history;     // dxMemData1History
    QPushButton* undoButton;  // Button5, "Отменить"
    QPushButton* redoButton;  // Button6, "Повторить"
    QAction* undoAction;      // N2, "Отменить", Ctrl+Z
    QAction* redoAction;      // N3, "Повторить", Ctrl+Shift+Z and Ctrl+Y
    QAction* exportPngAction; // N4, "Экспорт в PNG…"
    SaveFileDialog pngDialog; // SaveDialog2, the PNG sheet's file

public slots:
    void undoEdit();
    void redoEdit();
    void exportPngSheet();
    void UpdateHistoryControls();

private:
    QWidget* window_;
    FontSession& session_;
    CharacterList* characters_;
    StatusLine* statusLine_;
};

} // namespace orvane
