#pragma once

#include "base/ByteOrder.h"
#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "image/FirmwareImage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Reading one variant of a font into rows of the character list. The decoding is
// pure (bytes in, rows out); the Read* functions fetch the bytes from the image
// and fill the list.
namespace orvane {

inline Bytes bytesOf(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size()));
}

// The `GlyphBytes(w, h)` bytes of a glyph at `offset` of `block`, cut to what the
// block holds (possibly nothing).
Bytes GlyphSlice(Bytes block, std::size_t offset, int w, int h);

// Size of a proportional variant's glyph block: the largest offset of the table
// (the first record that has it, in code order, starting from offset 0 width 0)
// plus the packed size of that record's glyph, modulo 65536. Records the table
// lacks read as zero.
std::uint16_t ProportionalBlockSize(Bytes charTable, std::uint32_t count, int height);

// Which rows a read makes: one for every code, as the character list holds
// them, or only those of present characters of non-zero width, the ones an
// export writes (a variant of 65,536 codes may have a few hundred), or, for a
// proportional variant, one for every code whose character table entry holds
// anything: a code left out has an entry of zeros, not present, width 0,
// offset 0, and its row would be blank; a write lays out the same font
// without it (a fixed-width variant has every row).
enum class RowsWanted { Every, Drawn, Stored };

// Rows of a fixed-width variant: code c at c * GlyphBytes(W, H) of the block.
std::vector<CharRecord> FixedGlyphRows(const GlyphTableHeader& header, Bytes block,
                                       RowsWanted wanted = RowsWanted::Every);
// Rows of a proportional variant from its character table and block.
std::vector<CharRecord> ProportionalGlyphRows(const GlyphTableHeader& header, Bytes charTable, Bytes block,
                                              RowsWanted wanted = RowsWanted::Every);

} // namespace orvane
