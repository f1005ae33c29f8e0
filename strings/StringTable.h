#pragma once

#include "base/ByteOrder.h"
#include "image/FirmwareImage.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The string table of a firmware image: a run of slots, each a text of non-zero
// phone codes followed by one or more zero bytes; the next slot starts at the
// first non-zero byte after them. The table ends at the end of the area or at a
// slot that starts with the end mark 20 00 00 00 (tested only after the first
// slot, so the first slot is always a string). No length field, count or
// alignment delimits the strings, so every slot keeps exactly its length in the
// image and a string can never grow.
namespace orvane {

inline constexpr std::uint8_t kStringEndMark[4] = {0x20, 0x00, 0x00, 0x00};

// One slot as the reader found it.
struct StringSlot {
    std::int32_t Offset = 0; // file offset of the slot's first byte
    std::int32_t Len = 0;    // the text's bytes plus the zero bytes after it
    QByteArray Text;         // the text in desktop codes: the recoded slot up to its first zero byte
    // The slot runs into the end of the area with no zero byte: the end offset
    // cut a string. Its text goes on in the image past the area.
    bool Unterminated = false;
};

// Splits `area` (phone codes, read from file offset `start`) into slots,
// recoding each whole slot, zero bytes included, from phone to desktop codes
// through `table`. Nothing outside `area` is read; a slot that runs into the
// end of the area ends there. The area is taken only as far as offsets stay
// within 32 bits.
std::vector<StringSlot> ScanStringTable(Bytes area, std::int32_t start, const TranslationTable& table);

// The bytes of the area [start, end) of an image, as far as the file holds
// them: an image shorter than `end` gives fewer bytes (never a buffer of the
// full size), `end` not above `start` gives none. `status` says when the file
// cannot be opened or read (and then there are no bytes).
struct StringAreaRead {
    ImageStatus status;
    QByteArray bytes;
};
StringAreaRead ReadStringArea(FirmwareImage& image, std::int64_t start, std::int64_t end);

// One row to write back: its slot length and its text in desktop codes.
struct StringSlotText {
    std::int32_t Len = 0;
    QByteArray Text;
    bool Unterminated = false; // as read: the slot had no zero byte to keep
};

// Rebuilds the string block: every row in its own slot of exactly Len bytes, in
// the given order: the first Len - 1 bytes of its text, zero bytes up to Len,
// the whole slot recoded desktop -> phone through `table`, then its last byte
// set to zero. A row with Len <= 0 takes no room. An unterminated slot (a string
// the area's end cut) had no zero byte in the image, so none is forced into it:
// up to Len bytes of its text are kept, and written back unedited it is unchanged.
QByteArray BuildStringBlock(std::span<const StringSlotText> rows, const TranslationTable& table);

} // namespace orvane
