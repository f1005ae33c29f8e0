#pragma once

#include "fonts/CharRecord.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontRecords.h"
#include "fonts/GlyphTableReader.h"
#include "image/FirmwareImage.h"
#include "operations/Outcome.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Reading the font directory of an image, and one variant of one of its fonts
// into rows: "Прочесть шрифты" and "Прочесть" of the font editor window, the
// tool's `fonts`, and the read that export-font and import-font start with.
// Each read opens the image anew, so the write that follows checks the bytes
// of this read and nothing older.
namespace orvane::ops {

struct FontDirectoryOutcome : Outcome {
    FirmwareImage image; // as the read saw it
    ImageStatus imageStatus;
    std::vector<FoundFont> fonts;
};

// The valid fonts of the directory at `offset`. Refused when the image cannot
// be opened or read, or is too short to hold a directory there.
FontDirectoryOutcome readFontDirectory(const QString& imagePath, std::uint32_t offset);

struct ReadVariantRequest {
    QString imagePath;
    // The font: `entry` when the caller holds the directory (the window's
    // session), else font number `font` of the directory at `directoryOffset`.
    std::optional<FontEntry> entry;
    std::uint32_t directoryOffset = 0;
    int font = 0;
    QString fontName; // for the messages; the directory's name when read here
    int variant = 0;
    RowsWanted rows = RowsWanted::Every;
    // A fixed-width variant read only up to the last glyph that starts inside
    // its block: the glyphs after it hold no byte of the block (an export).
    bool onlyGlyphsInsideBlock = false;
};

enum class VariantReadProblem {
    None,
    ImageNotOpen,    // the image cannot be opened: `imageStatus` says why
    ImageReadFailed, // it opened, then a read failed or it changed
    NoFont,          // no font at that directory position
    NoVariant,       // the variant number is not 0..4, or the font has no header there
    TooManyGlyphs,   // the header gives more glyph bytes than any block can hold: not read
    Unreadable,      // Mark1 0, BitmapOffset 0, a fixed DataSize 0 or a proportional table offset 0
};

struct VariantReadOutcome : Outcome {
    VariantReadProblem problem = VariantReadProblem::None;
    FirmwareImage image; // as the read saw it: the write checks against it
    ImageStatus imageStatus;
    // The directory entry with the DataSize the block was read with (the
    // slot's own for a fixed-width variant, the size computed from the
    // character table for a proportional one), and the header.
    FontEntry entry;
    GlyphTableHeader header;
    std::uint32_t headerOffset = 0;
    std::vector<CharRecord> rows;
    int leftOutsideBlock = 0;  // onlyGlyphsInsideBlock: the codes not read
    bool blockPastEnd = false; // the block reaches past the image's end (read as zeros); also a note
    Message where;             // "font "X" variant N of IMAGE"
};

VariantReadOutcome readVariant(const ReadVariantRequest& request);

} // namespace orvane::ops
