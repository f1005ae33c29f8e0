#pragma once

#include <QString>

// The fonts orvane-tool-pictures draws its labels with: the DejaVu Sans the
// program carries, alone, so that a picture has the same pixels on every
// system whatever fonts and font settings it has, and so that no font
// configuration or font folder of the system is read. A label the carried
// faces cannot draw (a file name in a script they lack) brings the system's
// fonts back, as drawn before they were carried. POSIX systems only: on
// Windows the labels come from the system's fonts as always.
namespace orvane::tool {

// Before the QGuiApplication is made: the font configuration, empty.
void prepareCarriedFonts();
// Once it is made: the carried faces, regular and bold.
void addCarriedFonts();
// Whether both carried faces have every character of `text`.
bool carriedFontsDraw(const QString& text);
// From now on the system's fonts and their settings, as without the carried ones.
void useSystemFonts();

} // namespace orvane::tool
