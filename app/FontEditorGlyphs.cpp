// Opening the glyph editor on a row of the character grid.
#include "app/FontEditorWindow.h"

#include "glyph_editor/GlyphEditorDialog.h"

#include <memory>

namespace orvane {

void FontEditorWindow::DBGridPro1DblClick()
{
    const int row = currentRow();
    if (!characters->isOpen() || row < 0)
        return; // no row to edit
    auto dialog = std::make_unique<GlyphEditorDialog>(this, characters, settings);
    dialog->setRowSelection(grid->selectionModel());
    SimbolEditorDlg = dialog.get();
    // Shows the row's stored picture and the character of its code; the render
    // font is left as it is.
    dialog->LoadRow(characters->at(row));
    if (ShowSimbolEditorModal)
        ShowSimbolEditorModal(*dialog);
    else
        dialog->exec();
    // The modal loop is over, so nothing of the dialog is still running.
    SimbolEditorDlg = nullptr;
}

} // namespace orvane
