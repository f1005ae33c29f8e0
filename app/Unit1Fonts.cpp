// Reading the font directory and a font variant into the character list.
#include "app/Unit1.h"

namespace orvane {

void TOrvaneFontEditorMain::Button3Click() {}
void TOrvaneFontEditorMain::ComboBox1Change() {}
void TOrvaneFontEditorMain::cbFontVariantsChange() {}
void TOrvaneFontEditorMain::Button1Click() {}

} // namespace orvane
