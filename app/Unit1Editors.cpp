// Opening the glyph editor on a row of the character grid.
#include "app/Unit1.h"

namespace orvane {

void TOrvaneFontEditorMain::DBGridPro1DblClick() {}

} // namespace orvane
