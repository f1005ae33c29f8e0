#pragma once

#include "fonts/CharacterList.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontRecords.h"
#include "image/FirmwareImage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

// Everything the font editor knows about the image it works on: the directory
// as it was read, the variant loaded from it and the character list with its
// history. The main window's document owns one (and the undo stack that
// tells whether the list changed since) and hands it to the dialogs that need
// it; the tool and a test build one in a line.
class FontSession {
public:
    FontSession();
    FontSession(const FontSession&) = delete;
    FontSession& operator=(const FontSession&) = delete;

    // The valid slots of the last directory read, in list order. Each entry is
    // kept byte for byte as read: its DataSize is that slot's own, which a
    // fixed-width variant is read and written with; a proportional variant's
    // computed size goes into LoadedFontEntry only.
    std::array<FontEntry, kFontDirectorySlots> CompactDirectory{};
    std::int32_t FontCount = 0;

    // The directory entry and glyph table header of the variant read last; the
    // font writer packs the list against them.
    FontEntry LoadedFontEntry;
    GlyphTableHeader LoadedHeader;
    // The image as the last read saw it: the writer writes only into that file
    // and only while it holds the bytes read.
    FirmwareImage LoadedImage;

    // The list records its edits in its history (characters.history()), which
    // the session makes and the list owns, until the main window's document
    // gives it its undo stack instead.
    CharacterList characters;

    // Replaces the directory with `fonts` (at most kFontDirectorySlots of them).
    void setDirectory(const std::vector<FoundFont>& fonts);
    // The entry at list position `font`, or nullptr outside 0 .. FontCount - 1.
    const FontEntry* font(int font) const;
    // The width every glyph of the loaded variant has, or 0 when none is
    // loaded or it is proportional.
    int loadedFixedWidth() const;
};

} // namespace orvane
