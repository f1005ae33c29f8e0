/*
 * Fetches a variant's bytes from the image, decodes them and replaces the contents of the
 * character list. Both readers finish their file reads before touching the list, so ReadNotOpen
 * leaves the old rows and the loaded entry and header in place. The loaded copies are assigned
 * after the rows are in, so they describe what the list holds.
 */
#include "fonts/ListReading.h"

#include "fonts/GlyphTableReader.h"

namespace orvane {

VariantRead readVariant(FirmwareImage& image, const FontSession& session, int font, int variant)
{
    const FontEntry* entry = session.font(font);
    if (!entry) {
        VariantRead r;
        r.status = VariantRead::Status::NoFont;
        return r;
    }
    return readVariant(image, *entry, variant);
}

void loadRows(CharacterList& list, std::vector<CharRecord> rows)
{
    list.close();
    list.open();
    list.reserve(rows.size());
    list.disableControls();
    try {
        for (CharRecord& row : rows)
            list.appendAndPost(std::move(row));
    } catch (...) {
        // The display must be attached again on this path too, or the grid would stay detached
        // after a failed append.
        list.enableControls();
        throw;
    }
    list.enableControls();
}

std::int32_t ReadFixedGlyphs(const FontEntry& entry, const GlyphTableHeader& header, FirmwareImage& file,
                             CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader)
{
    if (!file.open().ok())
        return ReadNotOpen;
    // Unlike a failed read, a zero in one of these fields closes the list, so the previous
    // variant's rows do not remain on show.
    if (entry.DataSize() == 0 || entry.Mark1() == 0 || header.BitmapOffset() == 0) {
        list.close();
        return ReadUnreadable;
    }
    const ImageBytes block = file.read(header.BitmapOffset(), entry.DataSize());
    if (!block.status.ok())
        return ReadNotOpen;
    loadRows(list, FixedGlyphRows(header, bytesOf(block.bytes)));
    loadedEntry = entry;
    loadedHeader = header;
    return ReadFilled;
}

std::int32_t ReadProportionalGlyphs(FontEntry& entry, const GlyphTableHeader& header, FirmwareImage& file,
                                    CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader)
{
    if (!file.open().ok())
        return ReadNotOpen;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0 || header.CharTableOffset() == 0) {
        list.close();
        return ReadUnreadable;
    }
    const std::uint32_t count = header.CharCount();
    const ImageBytes table = file.read(header.CharTableOffset(), std::uint64_t{count} * CharTableEntry::kSize);
    if (!table.status.ok())
        return ReadNotOpen;
    const std::uint16_t blockSize = ProportionalBlockSize(bytesOf(table.bytes), count, header.Height());
    const ImageBytes block = file.read(header.BitmapOffset(), blockSize);
    if (!block.status.ok())
        return ReadNotOpen;
    // Set once the block has been read, so a failed read leaves entry unchanged, and before the
    // copy below, so loadedEntry carries the computed size.
    entry.setDataSize(blockSize);
    loadRows(list, ProportionalGlyphRows(header, bytesOf(table.bytes), bytesOf(block.bytes)));
    loadedEntry = entry;
    loadedHeader = header;
    return ReadFilled;
}

} // namespace orvane
