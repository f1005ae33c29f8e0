#pragma once

#include "fonts/FontRecords.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The values the whole program shares for the length of a run. They are plain
// program-wide variables, as the editor has always had them; tests put them
// back with resetProcessState().
namespace orvane {

struct Gaps {
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

inline QString SettingsPath;
inline QString TranslationTablePath;
inline QString StringImagePath;
inline Gaps GapSettings;

// The font characters are drawn with; made at start-up from the main window's
// font, changed by the glyph editor, never saved.
inline std::unique_ptr<QFont> RenderFont;

// Rows of the character list changed since it was last read or written.
inline bool UnsavedChanges = false;

inline constexpr int kDirectorySlots = 20;
inline std::array<FontEntry, kDirectorySlots> CompactDirectory{};
inline std::int32_t FontCount = 0;

// The DataSize of each listed font as its directory slot holds it in the image.
// A proportional read replaces the entry's DataSize with the size it computes;
// fixed-width variants of the same font are still read with this one, since
// writing one back with a proportional block's size would write past its block.
inline std::array<std::uint16_t, kDirectorySlots> SlotDataSize{};

inline FontEntry LoadedFontEntry;
inline GlyphTableHeader LoadedHeader;

class CharacterList;
// The font editor window's character list while that window exists: the string
// item editor draws its text in the variant loaded there.
inline CharacterList* FontEditorCharacterList = nullptr;

// Where the glyph editor last stood when it closed; (0, 0) means its designed place.
inline std::int32_t SimbolEditorLeft = 0;
inline std::int32_t SimbolEditorTop = 0;

void resetProcessState();

} // namespace orvane
