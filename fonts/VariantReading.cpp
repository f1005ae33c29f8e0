/*
 * Reads one variant of a font from the image into character rows. readVariant opens the image if
 * needed, reads the header and hands over to readVariantWithHeader, which loads the glyph data and
 * builds the rows. The status starts as NotOpen, so a bare early return reports a failure to open
 * or read.
 */
#include "fonts/VariantReading.h"

namespace orvane {

VariantRead readVariant(FirmwareImage& image, const FontEntry& entry, int variant)
{
    VariantRead r;
    if (!image.isOpen() && !image.open().ok())
        return r;
    // A variant number out of range becomes offset 0 and so gets the same NoVariant answer as an
    // absent variant.
    const std::uint32_t headerOffset =
        variant >= 0 && variant < FontEntry::kVariantCount ? entry.VariantOffset(variant) : 0;
    if (headerOffset == 0) {
        r.status = VariantRead::Status::NoVariant;
        return r;
    }
    const ImageBytes header = image.read(headerOffset, GlyphTableHeader::kSize);
    if (!header.status.ok())
        return r;
    return readVariantWithHeader(image, entry, headerOffset, GlyphTableHeader::fromBytes(bytesOf(header.bytes)));
}

VariantRead readVariantWithHeader(FirmwareImage& image, const FontEntry& entry, std::uint32_t headerOffset,
                                  const GlyphTableHeader& header, RowsWanted wanted)
{
    VariantRead r;
    r.headerOffset = headerOffset;
    r.header = header;
    r.entry = entry;
    bool readFailed = false;
    // A failure sticks in readFailed across calls, so one test after the last read covers the
    // character table as well as the block.
    const auto read = [&](std::uint64_t offset, std::uint64_t size) {
        ImageBytes got = image.read(offset, size);
        readFailed = readFailed || !got.status.ok();
        return got.bytes;
    };
    const GlyphTableHeader& h = r.header;
    if (h.isFixed()) {
        if (entry.DataSize() == 0 || entry.Mark1() == 0 || h.BitmapOffset() == 0) {
            r.status = VariantRead::Status::Unreadable;
            return r;
        }
        const QByteArray block = read(h.BitmapOffset(), entry.DataSize());
        if (readFailed)
            return r;
        r.rows = FixedGlyphRows(h, bytesOf(block), wanted);
    } else {
        if (entry.Mark1() == 0 || h.BitmapOffset() == 0 || h.CharTableOffset() == 0) {
            r.status = VariantRead::Status::Unreadable;
            return r;
        }
        const std::uint32_t count = h.CharCount();
        const QByteArray table = read(h.CharTableOffset(), std::uint64_t{count} * CharTableEntry::kSize);
        // The block's size is not in the directory for a proportional variant:
        // it ends with the glyph that lies furthest in.
        r.entry.setDataSize(ProportionalBlockSize(bytesOf(table), count, h.Height()));
        const QByteArray block = read(h.BitmapOffset(), r.entry.DataSize());
        if (readFailed)
            return r;
        r.rows = ProportionalGlyphRows(h, bytesOf(table), bytesOf(block), wanted);
    }
    // Set last, once the rows are built, so filled() is true only for a complete read.
    r.status = VariantRead::Status::Filled;
    return r;
}

} // namespace orvane
