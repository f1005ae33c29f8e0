#pragma once

#include "fonts/FontWriter.h"
#include "image/FirmwareImage.h"
#include "operations/Outcome.h"
#include "survey/ImageMap.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The checks every write passes before a byte of any file changes: no output
// is one of the inputs, and no block written covers what it does not own.
// Each returns a done Outcome when the write may go on, else the refusal.
namespace orvane::ops {

// Every output against every input by the file each name leads to now
// (device and inode, through links): a match is refused, whatever would
// replace what. Names that lead nowhere are new files and pass.
Outcome checkOutputsAreNotInputs(const QStringList& outputs, const QStringList& inputs);

// A block a writer is about to write.
struct WrittenRange {
    RangeKind kind = RangeKind::GlyphBlock;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Where the image keeps what a write must leave alone: its font directory and
// string area, as the map finds them.
struct GuardedAreas {
    std::uint32_t directoryOffset = 0x3CB5AC;
    bool strings = true;
    std::uint32_t stringStart = 0x227670;
    std::uint32_t stringEnd = 0x229A30;
};

// The font writer's blocks (the character table of a proportional variant,
// the glyph block) against the map of the image as it is now: refused when
// they overlap each other, the variant's own header, or a header, table or
// block of any other variant, the font directory or the string area. The
// variant's own table and block, which the write replaces, are its own to
// cover. `headerOffset` is where the variant's header lies. `image` is looked
// at only (nothing is remembered for its write).
Outcome checkFontBlocks(FirmwareImage& image, const GuardedAreas& areas, std::uint32_t headerOffset,
                        const FontLayout& layout);

// The string writer's block against the font directory and every variant's
// header, table and block; the string area is its own.
Outcome checkStringBlock(FirmwareImage& image, const GuardedAreas& areas, std::uint64_t offset, std::uint64_t length);

// Everything a font write checks before its delivery, in one call: the
// S-record file is not the image nor any of `inputs` (the font file imported,
// the translation table), then checkFontWrite.
struct FontWriteGuard {
    GuardedAreas areas;
    std::uint32_t headerOffset = 0;
    QString sRecordPath;
    QStringList inputs;
};
Outcome guardFontWrite(FirmwareImage& image, const FontLayout& layout, const FontWriteGuard& check);

} // namespace orvane::ops
