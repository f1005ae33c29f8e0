// The string editor as a resizable window: the grid takes the room the window
// is given, and Enter on a row opens the item editor.
#include "string_editor/StringEditor.h"

#include "widgets/GridInput.h"
#include "widgets/WindowPlacement.h"

namespace orvane {

void TStringEditorForm::createWindowPlacement()
{
    auto* placement = new AnchoredWindow(this);
    placement->anchor(cbUpdateFirmwareFile, kAnchorTopRight);
    placement->anchor(imageField, AnchorLeft | AnchorTop | AnchorRight);
    placement->anchor(tableField, AnchorLeft | AnchorTop | AnchorRight);
    for (QWidget* w :
         {static_cast<QWidget*>(undoButton), static_cast<QWidget*>(redoButton), static_cast<QWidget*>(exitButton)})
        placement->anchor(w, kAnchorTopRight);
    placement->anchor(grid, kAnchorAll);
    // Never shown before: Qt centres the window on its owner when it is shown.
    if (settings_->Geometry)
        placement->restore(settings_->Geometry);

    // The history buttons are reached by Tab, but a click leaves the focus
    // where it was.
    undoButton->setFocusPolicy(Qt::TabFocus);
    redoButton->setFocusPolicy(Qt::TabFocus);

    onGridKeys(grid, [this](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        DBGridPro1DblClick();
        return true;
    });
}

} // namespace orvane
