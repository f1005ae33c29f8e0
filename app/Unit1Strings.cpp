// Opening the string editor from the font editor window.
#include "app/Unit1.h"

namespace orvane {

// The string editor window is not part of the program yet; the button does nothing.
void TOrvaneFontEditorMain::RxSpeedButton1Click() {}

} // namespace orvane
