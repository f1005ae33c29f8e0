/*
 * Puts the shared variables back to their initial values for tests; FontEditorCharacterList, which
 * is tied to a window's lifetime, is left alone.
 */
#include "app/ProcessState.h"

namespace orvane {

void resetProcessState()
{
    SettingsPath.clear();
    TranslationTablePath.clear();
    StringImagePath.clear();
    GapSettings = Gaps{};
    RenderFont.reset();
    UnsavedChanges = false;
    CompactDirectory = {};
    FontCount = 0;
    SlotDataSize = {};
    LoadedFontEntry = FontEntry{};
    LoadedHeader = GlyphTableHeader{};
    SimbolEditorLeft = 0;
    SimbolEditorTop = 0;
}

} // namespace orvane
