/*
 * Holds the directory as read, packed without gaps from position 0, and answers lookups into it
 * and into the loaded header.
 */
#include "fonts/FontSession.h"

#include "base/EditHistory.h"

namespace orvane {

FontSession::FontSession() { new EditHistory(&characters); }

void FontSession::setDirectory(const std::vector<FoundFont>& fonts)
{
    CompactDirectory = {};
    FontCount = 0;
    for (const FoundFont& f : fonts) {
        if (FontCount == kFontDirectorySlots)
            break;
        CompactDirectory[static_cast<std::size_t>(FontCount++)] = f.entry;
    }
}

const FontEntry* FontSession::font(int font) const
{
    if (font < 0 || font >= FontCount)
        return nullptr;
    return &CompactDirectory[static_cast<std::size_t>(font)];
}

int FontSession::loadedFixedWidth() const
{
    // A header not yet loaded is all zero and would count as fixed, so BitmapOffset is tested as
    // well.
    return LoadedHeader.BitmapOffset() != 0 && LoadedHeader.isFixed() ? LoadedHeader.Width() : 0;
}

} // namespace orvane
