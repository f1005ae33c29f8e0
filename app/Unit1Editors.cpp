// Opening the glyph editor on a row of the character grid.
#include "app/Unit1.h"

#include "glyph_editor/SimbolEditor.h"

#include <memory>

namespace orvane {

void TOrvaneFontEditorMain::DBGridPro1DblClick()
{
    if (!characters->isOpen() || characters->currentRow() < 0)
        return; // no row to edit
    auto dialog = std::make_unique<TSimbolEditorDlg>(this, characters, settings);
    SimbolEditorDlg = dialog.get();
    // Shows the row's stored picture and the character of its code; the render
    // font is left as it is.
    dialog->LoadRow(characters->current());
    if (ShowSimbolEditorModal)
        ShowSimbolEditorModal(*dialog);
    else
        dialog->exec();
    // The modal loop is over, so nothing of the dialog is still running.
    SimbolEditorDlg = nullptr;
}

} // namespace orvane
