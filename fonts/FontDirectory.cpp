/*
 * Finds the usable fonts in a raw directory block: ReadFontDirectory fetches the bytes,
 * ScanFontDirectory tests the slots and keeps the valid ones with name and slot number, and
 * VariantNumbers tells which variants an entry has.
 */
#include "fonts/FontDirectory.h"

#include <array>

namespace orvane {

bool IsValidFontSlot(Bytes slot)
{
    if (slot.size() < FontEntry::kSize)
        return false;
    for (std::size_t i = 0; i < FontEntry::kNameSize; ++i) {
        const std::uint8_t b = slot[i];
        if (b != 0 && (b < 0x20 || b > 0x7F))
            return false;
    }
    return slot[0] != 0 && slot[21] != 0 && slot[22] != 0;
}

QString FontEntryName(const FontEntry& entry)
{
    QString name;
    for (std::size_t i = 0; i < FontEntry::kNameSize && entry.nameByte(i) != 0; ++i)
        name.append(QChar(entry.nameByte(i)));
    return name;
}

std::vector<FoundFont> ScanFontDirectory(Bytes block)
{
    std::vector<FoundFont> found;
    for (int n = 0; n < kFontDirectorySlots; ++n) {
        const std::size_t at = static_cast<std::size_t>(n) * FontEntry::kSize;
        // Zeroed first, so a slot cut short by the block's end is still tested whole; it can pass
        // if the cut falls after byte 22, the second mark.
        std::array<std::uint8_t, FontEntry::kSize> slot{};
        for (std::size_t i = 0; i < FontEntry::kSize && at + i < block.size(); ++i)
            slot[i] = block[at + i];
        if (!IsValidFontSlot(Bytes(slot)))
            continue;
        FoundFont f;
        f.entry = FontEntry::fromBytes(Bytes(slot));
        f.name = FontEntryName(f.entry);
        // Differs from the position in found once a slot was skipped: with slot 0 invalid, slot 1
        // comes first.
        f.slot = n;
        found.push_back(std::move(f));
    }
    return found;
}

DirectoryRead ReadFontDirectory(FirmwareImage& image, std::uint64_t offset)
{
    DirectoryRead out;
    const ImageBytes read = image.read(offset, kFontDirectoryBytes);
    out.status = read.status;
    if (out.status.ok())
        out.fonts = ScanFontDirectory(Bytes(reinterpret_cast<const std::uint8_t*>(read.bytes.constData()),
                                            static_cast<std::size_t>(read.bytes.size())));
    return out;
}

std::vector<int> VariantNumbers(const FontEntry& entry)
{
    std::vector<int> numbers;
    // Offsets set only for 0 and 3 give {0, 3}, so a position in the result is not a variant
    // number.
    for (int n = 0; n < FontEntry::kVariantCount; ++n)
        if (entry.VariantOffset(n) != 0)
            numbers.push_back(n);
    return numbers;
}

} // namespace orvane
