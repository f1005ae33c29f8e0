#include "fonts/VariantReading.h"

namespace orvane {

VariantRead readVariant(const ImageFile& image, const FontSession& session, int font, int variant)
{
    const FontEntry* entry = session.font(font);
    if (!entry) {
        VariantRead r;
        r.status = VariantRead::Status::NoFont;
        return r;
    }
    return readVariant(image, *entry, variant);
}

VariantRead readVariant(const ImageFile& image, const FontEntry& entry, int variant)
{
    VariantRead r;
    if (!image.isOpen())
        return r;
    r.headerOffset = variant >= 0 && variant < FontEntry::kVariantCount ? entry.VariantOffset(variant) : 0;
    if (r.headerOffset == 0) {
        r.status = VariantRead::Status::NoVariant;
        return r;
    }
    r.header = GlyphTableHeader::fromBytes(bytesOf(image.read(r.headerOffset, GlyphTableHeader::kSize)));
    r.entry = entry;
    const GlyphTableHeader& h = r.header;
    if (h.isFixed()) {
        if (entry.DataSize() == 0 || entry.Mark1() == 0 || h.BitmapOffset() == 0) {
            r.status = VariantRead::Status::Unreadable;
            return r;
        }
        r.rows = FixedGlyphRows(h, bytesOf(image.read(h.BitmapOffset(), entry.DataSize())));
    } else {
        if (entry.Mark1() == 0 || h.BitmapOffset() == 0 || h.CharTableOffset() == 0) {
            r.status = VariantRead::Status::Unreadable;
            return r;
        }
        const std::uint32_t count = h.CharCount();
        const QByteArray table = image.read(h.CharTableOffset(), std::uint64_t{count} * CharTableEntry::kSize);
        // The block's size is not in the directory for a proportional variant:
        // it ends with the glyph that lies furthest in.
        r.entry.setDataSize(ProportionalBlockSize(bytesOf(table), count, h.Height()));
        r.rows = ProportionalGlyphRows(h, bytesOf(table), bytesOf(image.read(h.BitmapOffset(), r.entry.DataSize())));
    }
    r.status = VariantRead::Status::Filled;
    return r;
}

void loadRows(CharacterList& list, std::vector<CharRecord> rows)
{
    list.close();
    list.open();
    list.disableControls();
    try {
        for (CharRecord& row : rows)
            list.appendAndPost(std::move(row));
    } catch (...) {
        list.enableControls();
        throw;
    }
    list.enableControls();
}

} // namespace orvane
