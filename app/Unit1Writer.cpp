// Writing the font back, and reducing a character to width 1.
#include "app/Unit1.h"

namespace orvane {

void TOrvaneFontEditorMain::Button2Click() {}
void TOrvaneFontEditorMain::PopupMenu1Popup() {}
void TOrvaneFontEditorMain::N1Click() {}

} // namespace orvane
