#pragma once

#include "base/ByteOrder.h"
#include "fonts/FontRecords.h"
#include "image/FirmwareImage.h"

#include <QString>

#include <vector>

// The font directory: 20 slots of 52 bytes at the font table offset. A slot is
// valid when every one of its 20 name bytes is NUL or 0x20..0x7F (the bytes after
// the name's NUL are tested too), its first name byte is not NUL, and both marks
// are non-zero.
namespace orvane {

inline constexpr int kFontDirectorySlots = 20;
inline constexpr std::size_t kFontDirectoryBytes = kFontDirectorySlots * FontEntry::kSize; // 1040

struct FoundFont {
    FontEntry entry; // the whole slot, byte for byte
    QString name;    // bytes up to the first NUL, or all 20 when there is none
    int slot = 0;    // where it stood in the directory
};

bool IsValidFontSlot(Bytes slot52);

// The name a slot shows in the font list.
QString FontEntryName(const FontEntry& entry);

// The valid slots of `block`, in slot order. A block shorter than 1040 bytes is
// taken as zero-filled (so the missing slots are invalid).
std::vector<FoundFont> ScanFontDirectory(Bytes block);

// The directory at `offset` of the image. A file too short for the whole
// directory reads as zeros past its end, which makes those slots invalid.
struct DirectoryRead {
    ImageStatus status; // not ok: nothing was found because nothing could be read
    std::vector<FoundFont> fonts;
};
DirectoryRead ReadFontDirectory(FirmwareImage& image, std::uint64_t offset);

// The numbers n in 0..4, rising, whose variant offset is not 0.
std::vector<int> VariantNumbers(const FontEntry& entry);

} // namespace orvane
