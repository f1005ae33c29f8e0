#pragma once

#include "fonts/FontRecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The map of a firmware image: where its font directory, the headers, character
// tables and glyph blocks of every variant, and the string area lie, how full
// each is, and which of these ranges overlap or run past the end of the file.
// Only the ranges themselves are read (a few hundred kilobytes at most, whatever
// the image's size), and every list the map keeps is capped.
namespace orvane {

class FirmwareImage;
class TranslationTable;

enum class RangeKind { Directory, Header, CharTable, GlyphBlock, StringArea };

// One range of the image. `font` is the index in the font list (the valid slots
// in slot order) and `variant` the variant number, -1 for the directory and the
// string area.
struct MapRange {
    RangeKind kind = RangeKind::Directory;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    int font = -1;
    int variant = -1;
    QString label; // "Menu12/2 glyphs", as the JSON names it
    QString owner; // "Menu12/2" for the ranges of a variant
    bool pastEnd = false;
    bool overlaps = false;

    std::uint64_t end() const { return offset + length; }
};

struct VariantMap {
    int number = 0;
    std::uint32_t headerOffset = 0;
    GlyphTableHeader header;
    bool fixed = true;
    bool readable = true; // false: Mark1 0, BitmapOffset 0, or a fixed DataSize 0
    int width = 0;        // fixed variants
    int height = 0;
    std::uint32_t codes = 0;   // LastCode + 1
    std::uint32_t present = 0; // codes with a glyph (fixed: all)
    // Fixed: the glyphs' bytes (codes x GlyphBytes(W, H)) against DataSize.
    // Proportional: T against A, as the size meter computes them on the variant
    // just read, and the block size the reader computes.
    std::int64_t used = 0;
    std::int64_t room = 0;
    std::uint32_t blockSize = 0;
    int headerRange = -1; // indices into ImageMap::ranges
    int tableRange = -1;
    int blockRange = -1;
};

struct FontMap {
    int index = 0;
    int slot = 0;
    QString name;
    FontEntry entry;
    std::vector<VariantMap> variants;
};

struct MapString {
    std::int32_t offset = 0;
    std::int32_t len = 0;       // slot length
    std::int32_t textBytes = 0; // bytes before the first zero
    QString text;
};

struct StringAreaMap {
    bool present = false; // an area was asked for
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t scanned = 0; // bytes scanned: the area, cut to the cap and to the file
    bool cut = false;          // the cap cut the area
    std::int64_t slotCount = 0;
    std::int64_t textBytes = 0;
    std::int64_t slotBytes = 0;     // the slots' lengths together
    std::int64_t tableEnd = 0;      // offset after the last slot
    bool unterminated = false;      // the last slot runs into the end of the area
    std::vector<MapString> longest; // the longest texts, longest first
    int range = -1;
};

struct MapFlag {
    enum class Kind { Overlap, PastEnd };
    Kind kind = Kind::Overlap;
    int first = -1; // range indices
    int second = -1;
    std::uint64_t offset = 0; // the shared bytes, or the part past the end
    std::uint64_t length = 0;
};

struct MapOptions {
    std::uint32_t directoryOffset = 0x3CB5AC;
    bool strings = true;
    std::uint32_t stringStart = 0x227670;
    std::uint32_t stringEnd = 0x229A30;
    const TranslationTable* table = nullptr; // none: the bytes as they are
};

struct ImageMap {
    QString path;
    std::int64_t size = 0;
    std::uint32_t directoryOffset = 0;
    std::vector<FontMap> fonts;
    StringAreaMap strings;
    std::vector<MapRange> ranges;
    std::vector<MapFlag> flags; // at most kMaxFlags
    std::int64_t flagCount = 0; // all of them

    const VariantMap* variant(int font, int number) const;
};

inline constexpr std::size_t kMaxFlags = 200;
inline constexpr std::size_t kMaxLongestStrings = 10;
// Larger string areas are scanned only this far (a real table is some kilobytes).
inline constexpr std::uint32_t kMaxStringArea = 1u << 20;

const char* rangeKindName(RangeKind kind); // "header", "glyph block", ...
// The range's label in the UI's language ("Menu12/2 glyphs" in English).
QString rangeLabelText(const MapRange& range);

// The map of the image file at `path`; nothing (error filled) when it cannot be
// opened for reading.
std::optional<ImageMap> buildImageMap(const QString& path, const MapOptions& options, QString* error = nullptr);

// The ranges of the map alone, read through `file` (which must be open) with
// peek, so that nothing is remembered for a write: the directory, every
// variant's header, character table and glyph block, and the string area as a
// range, unscanned and unflagged. What a writer checks its blocks against.
ImageMap mapImageRanges(FirmwareImage& file, const MapOptions& options);

// Marks overlapping ranges and ranges past `size`, and lists them as flags.
void flagRanges(ImageMap& map);

QString imageMapText(const ImageMap& map);
QByteArray imageMapJson(const ImageMap& map);

// A slot's text for people: recoded through the table when there is one, then
// read as Windows-1251.
QString slotText(QByteArray phoneBytes, const TranslationTable* table);

} // namespace orvane
