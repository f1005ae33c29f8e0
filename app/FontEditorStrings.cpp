// Opening the string editor from the font editor window.
#include "app/FontEditorWindow.h"

#include "string_editor/StringEditorWindow.h"

namespace orvane {

// A new window for every opening, so every opening starts with an empty list;
// the window is released when it closes.
void FontEditorWindow::RxSpeedButton1Click()
{
    auto* form = new StringEditorWindow(this, &settings, &fontSession);
    StringEditorForm = form;
    form->exec();
    StringEditorForm = nullptr;
    delete form;
}

} // namespace orvane
