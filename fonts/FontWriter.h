#pragma once

#include "base/FileAccess.h"
#include "fonts/CharRecord.h"
#include "fonts/FontRecords.h"
#include "fonts/StoredPicture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

// Packing the character list back into a variant's glyph block and, for a
// proportional variant, a fresh character table. Pure: it works from the
// directory entry and header kept by the last read and the list's rows, and
// never touches a file.
//
// Proportional layout: the kept character (the first row with the largest
// Offset above 0) stays where it was read; every other present glyph of
// non-zero width is laid out afresh from block offset 8 in list order. The
// available size A is the kept character's Offset plus its current glyph size;
// the total T adds the glyph size of every row, present or not. The kept
// character may become narrower: its glyph then ends before the block does,
// and the rest of the block is written as zero bytes.
namespace orvane {

enum class FontLayoutStatus {
    Ok,
    NoVariant,         // no variant read: Mark1 or BitmapOffset is 0
    TooLarge,          // proportional: T > A
    KeptWidthChanged,  // proportional: the kept character became wider, A passes the block's size in the image
    BlockSizeWrapped,  // proportional: the block's size passed 65535 and wrapped when read
    CodeOutsideTable,  // a row's Index is not a code of the variant (0 .. LastCode)
    WidthOutOfRange,   // a written width does not fit the table's byte (1 .. 255)
    OffsetTooLarge,    // a written offset does not fit the table's 16 bits
    GlyphOutsideBlock, // a glyph would reach past the end of the block
    GlyphOverlapsKept, // a glyph would lie on top of the kept character's glyph
};

struct FontLayout {
    FontLayoutStatus status = FontLayoutStatus::Ok;
    bool fixed = false;
    std::int32_t charCount = 0;    // N = LastCode + 1
    std::int32_t paddedHeight = 0; // P: the height rounded up to a multiple of 8
    std::int64_t total = 0;        // T (proportional)
    std::int64_t available = 0;    // A (proportional)
    std::int64_t dataSize = 0;     // bytes of the block in the image
    bool hasKept = false;
    std::int32_t keptIndex = -1;
    std::int32_t keptOffset = 0;
    std::int32_t keptWidth = 0;
    std::int32_t glyphsWritten = 0;
    bool packed = false; // the bytes below were made (layoutFont), not only checked

    std::uint32_t charTableOffset = 0;
    std::uint32_t bitmapOffset = 0;
    QByteArray charTable; // N x 4 bytes (proportional only)
    QByteArray block;     // dataSize bytes

    // The row a refusal is about, and the numbers it names.
    std::int32_t code = -1;
    std::int64_t value = 0;       // the width or offset that does not fit
    std::int64_t glyphOffset = 0; // the glyph that does not fit: its place and size
    std::int64_t glyphLength = 0;
    // TooLarge: the widest characters (code, width), widest first.
    std::vector<std::pair<std::int32_t, std::int32_t>> widest;

    bool ok() const { return status == FontLayoutStatus::Ok; }
    // Why the font cannot be written; empty when it can.
    Message message() const;
    QString uiMessage() const { return message().text(); }
    // The lines that may follow the message where there is room for them (the
    // tool's): for TooLarge the widest characters. In the UI's language.
    QStringList details() const;
    // The blocks to write, in the order they go into the image and the S-record
    // file: the character table (proportional only), then the glyph block.
    std::vector<Patch> patches() const;
};

// `pictures` packs the rows that hold a picture of their own (the windows'
// rows, through Qt Gui); without it a row with a picture throws
// std::logic_error (the tool's rows never hold one).
FontLayout layoutFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                      OwnPictureGlyph pictures = ownPictureGlyph);
// The same walk with nothing packed: the status and numbers layoutFont would
// reach for these rows, with no character table and no block (patches() is
// empty). Pictures are never looked at, so it is cheap enough for every post.
FontLayout checkFontLayout(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows);

// The size check's numbers alone, without packing anything: what layoutFont
// compares before it lays out a proportional variant. Cheap enough to run on
// every change of the list.
struct FontSize {
    enum class Kind { NoVariant, Fixed, Proportional };
    Kind kind = Kind::NoVariant;
    std::int64_t total = 0;     // T: every row's glyph size, present or not
    std::int64_t available = 0; // A: the kept character's Offset + its current glyph size
    bool hasKept = false;
    std::int32_t keptIndex = -1;
    std::int32_t keptOffset = 0;
    std::int32_t keptWidth = 0;
    std::int64_t dataSize = 0; // the block's size as read
    std::int64_t bands = 0;    // P / 8

    bool fits() const { return total <= available; }
    // The block's size passed 65535 and wrapped when it was read: it ends
    // before the kept glyph starts.
    bool blockWrapped() const;
    // The kept character's width that fills the block as read: it may become
    // narrower than that, never wider.
    std::int32_t keptWidthAllowed() const;
    // "символ 0xFF: ширина 9, можно не больше 7" when the kept character's
    // width is not the one read; empty otherwise.
    QString keptNote() const;
};

FontSize measureFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows);

} // namespace orvane
