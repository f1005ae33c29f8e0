#pragma once

#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "fonts/GlyphTableReader.h"
#include "image/FirmwareImage.h"

#include <cstdint>
#include <vector>

// Reading one variant of a font: the one place that tells a fixed-width
// variant from a proportional one. The window (through fonts/ListReading.h)
// and the tool both read through here; the image is not changed.
namespace orvane {

struct VariantRead {
    enum class Status {
        Filled,     // rows, entry and header below
        NoFont,     // no font at that list position
        NoVariant,  // the variant number is not 0..4, or its header offset is 0
        NotOpen,    // the image cannot be opened or read
        Unreadable, // Mark1 0, BitmapOffset 0, a fixed DataSize 0 or a proportional table offset 0
    };
    Status status = Status::NotOpen;
    std::uint32_t headerOffset = 0;
    // The directory entry with the DataSize the block was read with: the slot's
    // own for a fixed-width variant, the size computed from the character table
    // for a proportional one.
    FontEntry entry;
    GlyphTableHeader header;
    std::vector<CharRecord> rows;

    bool filled() const { return status == Status::Filled; }
};

// Variant `variant` of the font of directory entry `entry`.
VariantRead readVariant(FirmwareImage& image, const FontEntry& entry, int variant);
// The same with the variant's header already read from `headerOffset` (and
// perhaps bounded by the caller before its glyphs are read), making the rows
// `wanted`.
VariantRead readVariantWithHeader(FirmwareImage& image, const FontEntry& entry, std::uint32_t headerOffset,
                                  const GlyphTableHeader& header, RowsWanted wanted = RowsWanted::Every);

} // namespace orvane
