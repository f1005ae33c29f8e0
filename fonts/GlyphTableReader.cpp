/*
 * Turns the raw bytes of one variant into character rows. Both row builders cut each glyph out of
 * the block through GlyphSlice, so an offset past the end yields a short or empty glyph and never
 * a read outside the block. A proportional variant takes offsets and widths from its character
 * table, and ProportionalBlockSize derives from that same table how much block there is to fetch;
 * a fixed one computes offsets from the code.
 */
#include "fonts/GlyphTableReader.h"

#include "fonts/GlyphBands.h"

#include <algorithm>

namespace orvane {

Bytes GlyphSlice(Bytes block, std::size_t offset, int w, int h)
{
    // Has to come before the subtraction below, which is unsigned and would wrap for an offset
    // beyond the block.
    if (offset >= block.size())
        return {};
    return block.subspan(offset, std::min(GlyphBytes(w, h), block.size() - offset));
}

namespace {

QByteArray glyphBytes(Bytes glyph)
{
    if (glyph.empty())
        return QByteArray(); // most codes of a big variant: nothing to allocate
    return QByteArray(reinterpret_cast<const char*>(glyph.data()), static_cast<qsizetype>(glyph.size()));
}

} // namespace

std::uint16_t ProportionalBlockSize(Bytes charTable, std::uint32_t count, int height)
{
    std::uint32_t largest = 0;
    int width = 0;
    // Records past the table's bytes read as zero and change nothing here.
    const std::uint32_t inTable = std::min<std::uint64_t>(count, charTable.size() / CharTableEntry::kSize);
    for (std::uint32_t c = 0; c < inTable; ++c) {
        const CharTableEntry e = CharTableEntry::fromBytes(charTable, std::size_t{c} * CharTableEntry::kSize);
        // The strict comparison keeps the first of several records sharing the largest offset.
        // With height 12 and records (offset 0, width 5), (40, 6), (40, 9), the result is 40 + 6 *
        // 2 = 52; the width 9 is not considered.
        if (e.Offset > largest) {
            largest = e.Offset;
            width = e.Width;
        }
    }
    // The field is 16 bits wide: a block that ends past 65535 wraps, and glyphs
    // beyond the wrapped end then read as background.
    return static_cast<std::uint16_t>((largest + GlyphBytes(width, height)) & 0xFFFFu);
}

std::vector<CharRecord> FixedGlyphRows(const GlyphTableHeader& header, Bytes block, RowsWanted wanted)
{
    const int w = header.Width();
    const int h = header.Height();
    std::vector<CharRecord> rows;
    // All codes share one width, so at width 0 no row can count as drawn.
    if (wanted == RowsWanted::Drawn && w == 0)
        return rows;
    rows.reserve(header.CharCount());
    const std::size_t s = GlyphBytes(w, h);
    for (std::uint32_t c = 0; c < header.CharCount(); ++c) {
        CharRecord& r = rows.emplace_back();
        r.Index = static_cast<std::int32_t>(c);
        r.Fixed = true;
        r.CharPresent = 1;
        r.CharWidth = w;
        r.CharHeight = h;
        r.CharCode = codeText(r.Index);
        const std::size_t o = static_cast<std::size_t>(c) * s; // at most 65535 * 8160: fits
        r.Offset = static_cast<std::int32_t>(o);
        r.Glyph = glyphBytes(GlyphSlice(block, o, w, h));
        r.GlyphWidth = w;
    }
    return rows;
}

std::vector<CharRecord> ProportionalGlyphRows(const GlyphTableHeader& header, Bytes charTable, Bytes block,
                                              RowsWanted wanted)
{
    const int h = header.Height();
    const auto kept = [wanted](const CharTableEntry& e) {
        switch (wanted) {
        case RowsWanted::Every: return true;
        case RowsWanted::Drawn: return e.Present != 0 && e.Width != 0;
        case RowsWanted::Stored: return e.Present != 0 || e.Width != 0 || e.Offset != 0;
        }
        return true;
    };
    // Records past the table's bytes read as zero.
    const std::uint32_t inTable = std::min<std::uint64_t>(header.CharCount(), charTable.size() / CharTableEntry::kSize);
    // Codes beyond the table get a default entry, so a truncated table still gives a row for them
    // when every row is wanted.
    const auto entry = [&](std::uint32_t c) {
        return c < inTable ? CharTableEntry::fromBytes(charTable, std::size_t{c} * CharTableEntry::kSize)
                           : CharTableEntry{};
    };
    // The filtered reads count first and reserve exactly that many rows, as a large variant may
    // keep few of them. The count and the loop below must use the same predicate.
    std::size_t count = header.CharCount();
    if (wanted != RowsWanted::Every) {
        count = 0;
        for (std::uint32_t c = 0; c < inTable; ++c)
            count += kept(entry(c)) ? 1 : 0;
    }
    std::vector<CharRecord> rows;
    rows.reserve(count);
    // An entry of zeros fails both filters, so the filtered reads can stop at the table's end;
    // RowsWanted::Every has to go on to the last code.
    const std::uint32_t last = wanted == RowsWanted::Every ? header.CharCount() : inTable;
    for (std::uint32_t c = 0; c < last; ++c) {
        const CharTableEntry e = entry(c);
        if (!kept(e))
            continue;
        CharRecord& r = rows.emplace_back();
        r.Index = static_cast<std::int32_t>(c);
        r.Fixed = false;
        r.CharPresent = e.Present;
        r.CharWidth = e.Width;
        r.CharHeight = h;
        r.CharCode = codeText(r.Index);
        r.Offset = e.Offset;
        r.Glyph = glyphBytes(GlyphSlice(block, e.Offset, e.Width, h));
        r.GlyphWidth = e.Width;
    }
    return rows;
}

} // namespace orvane
