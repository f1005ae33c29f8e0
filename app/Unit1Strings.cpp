// Opening the string editor from the font editor window.
#include "app/Unit1.h"

#include "string_editor/StringEditor.h"

namespace orvane {

// A new window for every opening, so every opening starts with an empty list;
// the window is released when it closes.
void TOrvaneFontEditorMain::RxSpeedButton1Click()
{
    auto* form = new TStringEditorForm(this, &settings, &fontSession);
    StringEditorForm = form;
    form->exec();
    StringEditorForm = nullptr;
    delete form;
}

} // namespace orvane
