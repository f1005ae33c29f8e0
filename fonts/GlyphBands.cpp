#include "fonts/GlyphBands.h"

#include <algorithm>

namespace orvane {

std::size_t GlyphBytes(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return static_cast<std::size_t>(w) * ((static_cast<std::size_t>(h) + 7) / 8);
}

void RepackGlyph(Bytes glyph, int glyphWidth, int glyphHeight, int w, MutableBytes block, std::size_t o,
                 int paddedHeight)
{
    if (w <= 0 || paddedHeight <= 0 || glyphWidth <= 0 || glyphHeight <= 0)
        return;
    const int bands = std::min((paddedHeight + 7) / 8, (glyphHeight + 7) / 8);
    const int cols = std::min(w, glyphWidth);
    for (int b = 0; b < bands; ++b) {
        // Rows of the glyph's last band below its height are padding: never ink.
        const int rows = std::min(8, glyphHeight - 8 * b);
        const auto mask = static_cast<std::uint8_t>(rows >= 8 ? 0xFFu : (1u << rows) - 1u);
        const std::size_t from = static_cast<std::size_t>(b) * static_cast<std::size_t>(glyphWidth);
        const std::size_t to = o + static_cast<std::size_t>(b) * static_cast<std::size_t>(w);
        for (int x = 0; x < cols; ++x) {
            const std::size_t src = from + static_cast<std::size_t>(x);
            const std::size_t dst = to + static_cast<std::size_t>(x);
            if (src >= glyph.size())
                return; // the rest of the glyph was cut off by its block: background
            if (dst < block.size())
                block[dst] |= static_cast<std::uint8_t>(glyph[src] & mask);
        }
    }
}

} // namespace orvane
