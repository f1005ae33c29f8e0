#pragma once

#include "app/ProfileIni.h"

#include <QRect>
#include <QString>

#include <optional>

// The keys of the settings file that keep where the windows stood and how the
// glyph column was zoomed. A file written by the Windows editor has none of
// them: each one is then left at its default.
namespace orvane {

struct WindowSettingsValues {
    std::optional<QRect> mainWindow;   // MainWindowGeometry
    std::optional<QRect> stringEditor; // StringEditorGeometry
    int glyphZoom = 1;                 // GlyphZoom, 1 to 8
    bool characterMap = false;         // CharacterMap: the characters shown as a map rather than the grid
};

WindowSettingsValues readWindowSettings(const ProfileIni& ini);
// The values are digits and commas, which every code page holds.
void writeWindowSettings(ProfileIni& ini, const WindowSettingsValues& values);

// A geometry as the settings file keeps it: "left,top,width,height".
QString geometryToText(const QRect& r);
// Nothing for anything else, or for a size that is not positive.
std::optional<QRect> geometryFromText(const QString& text);

} // namespace orvane
