#pragma once

#include "base/ByteOrder.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Translation table files (".tra"): the phone's one-byte character codes mapped
// to the desktop's Windows-1251 codes and back.
//
// File layout, little-endian:
//   0  4  magic "TMBK"
//   4  1  EntryKind: 1 = 4-byte entries (always both ways), anything else = 6-byte entries
//   5  1  reserved
//   6  2  EntryCount
//   8  4  reserved
//   12    EntryCount entries: PhoneCode, -, DesktopCode, -, [Direction, -]
// Bytes after the last entry are ignored.
namespace orvane {

// Direction bits of an entry. An entry with none of them set is never used.
inline constexpr std::uint8_t kBothWays = 1;
inline constexpr std::uint8_t kDesktopToPhoneOnly = 2;
inline constexpr std::uint8_t kPhoneToDesktopOnly = 4;

struct TranslationEntry {
    std::uint8_t PhoneCode = 0;
    std::uint8_t DesktopCode = 0;
    std::uint8_t Direction = kBothWays;
};

// Results of loading a table; callers only tell 0 from the rest.
inline constexpr std::int32_t kTableLoaded = 0;
inline constexpr std::int32_t kTableCannotOpen = 12;
inline constexpr std::int32_t kTableBadFormat = 13; // bad magic, short header or too few entry bytes
inline constexpr std::int32_t kTableNoMemory = 14;

inline constexpr std::size_t kTranslationHeaderSize = 12;

// One loaded table. Recoding goes through two 256-entry lookup tables built
// once per load; each lookup table holds, for every source byte, the target of
// the first entry in file order that is used in that direction, so the result is
// the same as searching the entries for every byte, and a replaced byte is never
// looked up again (no chaining).
class TranslationTable {
public:
    TranslationTable(); // empty: both directions leave every byte unchanged

    // Loads from a file. On any failure the table keeps what it held.
    std::int32_t load(const QString& path);
    // Loads from the bytes of a whole file. Same results and rule as load().
    std::int32_t loadFromBytes(QByteArrayView file);

    // A table made of the given entries, in this order.
    static TranslationTable fromEntries(std::vector<TranslationEntry> entries);

    std::uint32_t entryCount() const { return static_cast<std::uint32_t>(entries_.size()); }
    const std::vector<TranslationEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

    void phoneToDesktop(MutableBytes bytes) const;
    void desktopToPhone(MutableBytes bytes) const;
    std::uint8_t phoneToDesktop(std::uint8_t code) const { return toDesktop_[code]; }
    std::uint8_t desktopToPhone(std::uint8_t code) const { return toPhone_[code]; }

    // Whether every byte that goes phone -> desktop -> phone comes back as it was.
    bool roundTripsEveryPhoneCode() const;

private:
    void buildLookup();

    std::vector<TranslationEntry> entries_;
    std::array<std::uint8_t, 256> toDesktop_{};
    std::array<std::uint8_t, 256> toPhone_{};
};

// Recode `length` bytes in place through `table`. A negative length recodes
// nothing.
void PhoneToDesktop(const TranslationTable& table, std::uint8_t* bytes, std::int32_t length);
void DesktopToPhone(const TranslationTable& table, std::uint8_t* bytes, std::int32_t length);

} // namespace orvane
