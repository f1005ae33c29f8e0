#pragma once

#include "glyph_editor/GlyphEditorDialog.h"
#include "string_editor/StringEditorWindow.h"

#include <QString>

namespace orvane {

// The values the main window loads from the settings file at start and writes
// back when it closes; the editors get their part of them.
struct MainWindowSettings : SimbolEditorSettings, StringEditorSettings {
    QString SettingsPath;
};

} // namespace orvane
