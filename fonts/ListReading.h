#pragma once

#include "fonts/CharacterList.h"
#include "fonts/FontRecords.h"
#include "fonts/FontSession.h"
#include "fonts/VariantReading.h"
#include "image/FirmwareImage.h"

#include <cstdint>
#include <vector>

// Reading a variant into the window's character list: the rows of
// fonts/VariantReading.h, appended to the list with its display detached.
namespace orvane {

// Variant `variant` of the font at directory position `font` of `session`.
VariantRead readVariant(FirmwareImage& image, const FontSession& session, int font, int variant);

// Empties `list` and appends `rows` with the display detached, as a read
// fills it: the grid is refreshed once.
void loadRows(CharacterList& list, std::vector<CharRecord> rows);

enum ReadResult : std::int32_t { ReadFilled = 0, ReadNotOpen = 1, ReadUnreadable = 2 };

// Fill `list` with the variant. 0: filled, and entry/header copied into
// loadedEntry/loadedHeader; 1: the file cannot be opened or read (or is no
// longer the file first opened), nothing done; 2: the variant cannot
// be read (Mark1 0, BitmapOffset 0, fixed DataSize 0, proportional table offset
// 0), the list closed and so emptied. The proportional reader stores the computed
// block size into `entry` before reading the block.
std::int32_t ReadFixedGlyphs(const FontEntry& entry, const GlyphTableHeader& header, FirmwareImage& file,
                             CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader);
std::int32_t ReadProportionalGlyphs(FontEntry& entry, const GlyphTableHeader& header, FirmwareImage& file,
                                    CharacterList& list, FontEntry& loadedEntry, GlyphTableHeader& loadedHeader);

} // namespace orvane
