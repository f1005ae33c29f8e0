#include "fonts/GlyphTableReader.h"

#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

namespace orvane {

ImageFile ImageFile::open(const QString& path, FileError* error)
{
    ImageFile f;
    const std::optional<std::int64_t> size = fileSize(path, error);
    if (!size)
        return f;
    f.path_ = path;
    f.size_ = *size;
    f.open_ = true;
    return f;
}

QByteArray ImageFile::read(std::uint64_t offset, std::uint64_t size) const
{
    if (open_) {
        if (std::optional<RangeRead> r = readFileRange(path_, offset, size))
            return std::move(r->bytes);
    }
    // Gone since it was opened (or never open): read as zero, like the missing
    // tail of a short file.
    return QByteArray(static_cast<qsizetype>(size), '\0');
}

Bytes GlyphSlice(Bytes block, std::size_t offset, int w, int h)
{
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

CharTableEntry recordAt(Bytes table, std::uint32_t c)
{
    const std::size_t at = static_cast<std::size_t>(c) * CharTableEntry::kSize;
    if (!rangeInside(at, CharTableEntry::kSize, table.size()))
        return {};
    return CharTableEntry::fromBytes(table, at);
}

template <typename Sink> void fixedRows(const GlyphTableHeader& header, Bytes block, Sink&& sink)
{
    const int w = header.Width();
    const int h = header.Height();
    const std::size_t s = GlyphBytes(w, h);
    for (std::uint32_t c = 0; c < header.CharCount(); ++c) {
        CharRecord r;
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
        sink(std::move(r));
    }
}

template <typename Sink> void proportionalRows(const GlyphTableHeader& header, Bytes table, Bytes block, Sink&& sink)
{
    const int h = header.Height();
    for (std::uint32_t c = 0; c < header.CharCount(); ++c) {
        const CharTableEntry e = recordAt(table, c);
        CharRecord r;
        r.Index = static_cast<std::int32_t>(c);
        r.Fixed = false;
        r.CharPresent = e.Present;
        r.CharWidth = e.Width;
        r.CharHeight = h;
        r.CharCode = codeText(r.Index);
        r.Offset = e.Offset;
        r.Glyph = glyphBytes(GlyphSlice(block, e.Offset, e.Width, h));
        r.GlyphWidth = e.Width;
        sink(std::move(r));
    }
}

// Close and reopen (so the list is empty), then append every row with the
// display detached: the grid is refreshed once, at the end.
template <typename Fill> void refill(CharacterList& list, std::uint32_t count, Fill&& fill)
{
    list.close();
    list.open();
    list.reserve(count);
    list.disableControls();
    try {
        fill([&list](CharRecord&& r) { list.appendAndPost(std::move(r)); });
    } catch (...) {
        list.enableControls();
        throw;
    }
    list.enableControls();
}

} // namespace

std::uint16_t ProportionalBlockSize(Bytes charTable, std::uint32_t count, int height)
{
    std::uint32_t largest = 0;
    int width = 0;
    for (std::uint32_t c = 0; c < count; ++c) {
        const CharTableEntry e = recordAt(charTable, c);
        if (e.Offset > largest) {
            largest = e.Offset;
            width = e.Width;
        }
    }
    // The field is 16 bits wide: a block that ends past 65535 wraps, and glyphs
    // beyond the wrapped end then read as background.
    return static_cast<std::uint16_t>((largest + GlyphBytes(width, height)) & 0xFFFFu);
}

std::vector<CharRecord> FixedGlyphRows(const GlyphTableHeader& header, Bytes block)
{
    std::vector<CharRecord> rows;
    rows.reserve(header.CharCount());
    fixedRows(header, block, [&rows](CharRecord&& r) { rows.push_back(std::move(r)); });
    return rows;
}

std::vector<CharRecord> ProportionalGlyphRows(const GlyphTableHeader& header, Bytes charTable, Bytes block)
{
    std::vector<CharRecord> rows;
    rows.reserve(header.CharCount());
    proportionalRows(header, charTable, block, [&rows](CharRecord&& r) { rows.push_back(std::move(r)); });
    return rows;
}

std::int32_t ReadFixedGlyphs(const FontEntry& entry, const GlyphTableHeader& header, const ImageFile& file,
                             CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader)
{
    if (!file.isOpen())
        return ReadNotOpen;
    if (entry.DataSize() == 0 || entry.Mark1() == 0 || header.BitmapOffset() == 0) {
        list.close();
        return ReadUnreadable;
    }
    const QByteArray block = file.read(header.BitmapOffset(), entry.DataSize());
    refill(list, header.CharCount(), [&](auto&& sink) { fixedRows(header, bytesOf(block), sink); });
    loadedEntry = entry;
    loadedHeader = header;
    return ReadFilled;
}

std::int32_t ReadProportionalGlyphs(FontEntry& entry, const GlyphTableHeader& header, const ImageFile& file,
                                    CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader)
{
    if (!file.isOpen())
        return ReadNotOpen;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0 || header.CharTableOffset() == 0) {
        list.close();
        return ReadUnreadable;
    }
    const std::uint32_t count = header.CharCount();
    const QByteArray table = file.read(header.CharTableOffset(), std::uint64_t{count} * CharTableEntry::kSize);
    entry.setDataSize(ProportionalBlockSize(bytesOf(table), count, header.Height()));
    const QByteArray block = file.read(header.BitmapOffset(), entry.DataSize());
    refill(list, count, [&](auto&& sink) { proportionalRows(header, bytesOf(table), bytesOf(block), sink); });
    loadedEntry = entry;
    loadedHeader = header;
    return ReadFilled;
}

} // namespace orvane
