#pragma once

#include "survey/ImageMap.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What changed between two firmware images, by meaning where the map knows the
// bytes (glyphs of the variants both images have, string slots) and as merged
// byte ranges everywhere else. The files are compared in chunks, so neither is
// ever held whole; the lists are capped, the counts are not.
namespace orvane {

struct GlyphChange {
    int code = 0;
    bool glyph = false; // the picture's pixels (padding bits do not count)
    bool width = false;
    bool presence = false;
    int oldWidth = 0, newWidth = 0;
    int oldPresent = 0, newPresent = 0;
};

struct VariantDiff {
    QString font;
    int fontA = -1, fontB = -1; // indices in either image's font list
    int number = 0;
    int height = 0;
    bool kindChanged = false;                    // fixed on one side, proportional on the other
    std::int64_t changeCount = 0;                // codes that changed
    std::vector<GlyphChange> changes;            // at most kMaxGlyphChanges
    std::int64_t codesOnlyA = 0, codesOnlyB = 0; // the last codes differ
};

struct StringChange {
    std::int32_t offset = 0;
    std::int32_t oldLen = 0, newLen = 0; // 0: no slot there on that side
    QString oldText, newText;
};

struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Bytes one side does not have: a range of a variant that runs past the end
// of its image, or the tail of the longer image. They are reported as such,
// not compared.
struct PastEndRange {
    QString label;            // the map's "Menu12/2 header"; empty for the longer image's tail
    bool pastEndOfA = false;  // else past the end of B
    std::uint64_t offset = 0; // the part past the end
    std::uint64_t length = 0;
};

struct ImageDiff {
    QString pathA, pathB;
    std::int64_t sizeA = 0, sizeB = 0;
    bool identical = false;
    QStringList fontsOnlyA, fontsOnlyB;       // names
    QStringList variantsOnlyA, variantsOnlyB; // "Menu12/2"
    std::vector<VariantDiff> variants;        // the variants of both that changed
    std::int64_t stringChangeCount = 0;
    std::vector<StringChange> strings; // at most kMaxStringChanges
    std::int64_t otherRangeCount = 0;
    std::int64_t otherBytes = 0;
    std::vector<ByteRange> otherRanges; // at most kMaxOtherRanges
    std::vector<PastEndRange> pastEnd;  // variants not compared, then the tail

    bool differ() const { return !identical; }
};

inline constexpr std::size_t kMaxGlyphChanges = 2000;
inline constexpr std::size_t kMaxStringChanges = 1000;
inline constexpr std::size_t kMaxOtherRanges = 500;
// Changed bytes closer than this are one range.
inline constexpr std::uint64_t kMergeGap = 16;

// Compares the two files. Nothing (error filled) when either cannot be read.
std::optional<ImageDiff> diffImages(const QString& pathA, const QString& pathB, const MapOptions& options,
                                    QString* error = nullptr);

QString imageDiffText(const ImageDiff& diff);
QByteArray imageDiffJson(const ImageDiff& diff);

// The changed glyphs of one variant, old beside new, up to kMaxSheetGlyphs
// and as many as fit kMaxSheetPixels (large cells are drawn at a smaller
// scale first); `leftOut`, when given, is how many changed glyphs the sheet
// does not show, and a line at its foot says so too.
inline constexpr std::size_t kMaxSheetGlyphs = 256;
inline constexpr std::int64_t kMaxSheetPixels = std::int64_t{4096} * 4096;
QImage changedGlyphSheet(const QString& pathA, const QString& pathB, const MapOptions& options,
                         const VariantDiff& variant, std::int64_t* leftOut = nullptr);

} // namespace orvane
