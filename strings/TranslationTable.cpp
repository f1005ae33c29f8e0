/*
 * Loads a table of one-byte character pairs from a file, its bytes or a ready list, and recodes
 * text in place in either direction. Each route fills entries_ and then calls buildLookup(), which
 * turns the list into two 256-byte arrays; the recoding methods read only those arrays. So
 * entries_ must not change without a rebuild, or the two would disagree. The free functions at the
 * end are pointer-and-length wrappers that do nothing for a null pointer or a length below 1.
 */
#include "strings/TranslationTable.h"

#include "base/FileAccess.h"

#include <new>

namespace orvane {

namespace {

constexpr std::size_t kShortEntrySize = 4;
constexpr std::size_t kLongEntrySize = 6;
// The largest file worth reading: the header and 65535 long entries.
constexpr qint64 kLargestUsefulFile = kTranslationHeaderSize + 65535 * kLongEntrySize;

// The bit of value 1 counts for either direction, so 5 (1 + 4) works both ways just as 1 does,
// while 4 alone is true here and false in usedDesktopToPhone.
bool usedPhoneToDesktop(std::uint8_t direction) { return (direction & (kBothWays | kPhoneToDesktopOnly)) != 0; }
bool usedDesktopToPhone(std::uint8_t direction) { return (direction & (kBothWays | kDesktopToPhoneOnly)) != 0; }

} // namespace

TranslationTable::TranslationTable() { buildLookup(); }

TranslationTable TranslationTable::fromEntries(std::vector<TranslationEntry> entries)
{
    TranslationTable t;
    t.entries_ = std::move(entries);
    t.buildLookup();
    return t;
}

std::int32_t TranslationTable::loadFromBytes(QByteArrayView file)
{
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::size_t>(file.size()));
    if (bytes.size() < kTranslationHeaderSize || bytes[0] != 'T' || bytes[1] != 'M' || bytes[2] != 'B' ||
        bytes[3] != 'K')
        return kTableBadFormat;
    const std::uint8_t kind = readU8(bytes, 4);
    const std::size_t count = readLe16(bytes, 6);
    const std::size_t entrySize = kind == 1 ? kShortEntrySize : kLongEntrySize;
    // The count comes from 16 bits, so the product stays at or below 65535 * 6 and cannot
    // overflow. Three long entries need 12 + 18 = 30 bytes, so a 29-byte file is refused.
    if (!rangeInside(kTranslationHeaderSize, count * entrySize, bytes.size()))
        return kTableBadFormat;

    // Parsed into a local list, so a failed reservation leaves entries_ and the lookups as they
    // were.
    std::vector<TranslationEntry> loaded;
    try {
        loaded.reserve(count);
    } catch (const std::bad_alloc&) {
        return kTableNoMemory;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kTranslationHeaderSize + i * entrySize;
        TranslationEntry e;
        e.PhoneCode = readU8(bytes, at);
        e.DesktopCode = readU8(bytes, at + 2);
        e.Direction = kind == 1 ? kBothWays : readU8(bytes, at + 4);
        loaded.push_back(e);
    }
    entries_ = std::move(loaded);
    buildLookup();
    return kTableLoaded;
}

std::int32_t TranslationTable::load(const QString& path)
{
    // Only a regular file: a FIFO or a device could block or never end.
    if (path.isEmpty())
        return kTableCannotOpen;
    WholeFile file;
    try {
        file = readRegularFile(path, kLargestUsefulFile, true);
    } catch (const std::bad_alloc&) {
        return kTableNoMemory;
    }
    if (!file.ok)
        return kTableCannotOpen;
    return loadFromBytes(file.bytes);
}

void TranslationTable::buildLookup()
{
    // Identity first: a byte that no entry covers recodes to itself.
    for (int code = 0; code < 256; ++code) {
        toDesktop_[code] = static_cast<std::uint8_t>(code);
        toPhone_[code] = static_cast<std::uint8_t>(code);
    }
    // A source byte takes the target of the first entry in file order that is
    // used in that direction; later entries for the same byte never apply.
    std::array<bool, 256> seenDesktop{};
    // Seen flags are indexed by source byte, separately per direction. With both-way entries
    // 41->80 and 42->80, phone 41 and 42 both become 80, but 80 goes back to 41, and
    // roundTripsEveryPhoneCode() is then false.
    std::array<bool, 256> seenPhone{};
    for (const TranslationEntry& e : entries_) {
        if (usedPhoneToDesktop(e.Direction) && !seenDesktop[e.PhoneCode]) {
            seenDesktop[e.PhoneCode] = true;
            toDesktop_[e.PhoneCode] = e.DesktopCode;
        }
        if (usedDesktopToPhone(e.Direction) && !seenPhone[e.DesktopCode]) {
            seenPhone[e.DesktopCode] = true;
            toPhone_[e.DesktopCode] = e.PhoneCode;
        }
    }
}

void TranslationTable::phoneToDesktop(MutableBytes bytes) const
{
    for (std::uint8_t& b : bytes)
        b = toDesktop_[b];
}

void TranslationTable::desktopToPhone(MutableBytes bytes) const
{
    for (std::uint8_t& b : bytes)
        b = toPhone_[b];
}

bool TranslationTable::roundTripsEveryPhoneCode() const
{
    for (int code = 0; code < 256; ++code)
        if (toPhone_[toDesktop_[code]] != code)
            return false;
    return true;
}

void PhoneToDesktop(const TranslationTable& table, std::uint8_t* bytes, std::int32_t length)
{
    if (bytes && length > 0)
        table.phoneToDesktop(MutableBytes(bytes, static_cast<std::size_t>(length)));
}

void DesktopToPhone(const TranslationTable& table, std::uint8_t* bytes, std::int32_t length)
{
    if (bytes && length > 0)
        table.desktopToPhone(MutableBytes(bytes, static_cast<std::size_t>(length)));
}

} // namespace orvane
