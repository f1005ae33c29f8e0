// The translation table loader on arbitrary file contents. A load either fails
// and keeps the table it had, or gives exactly the entries the file holds, and
// the lookup recoding then agrees with the plain first-match search in file
// order for every byte, both ways.
#include "fuzz/FuzzSupport.h"
#include "strings/TranslationTable.h"

using namespace orvane;

namespace {

// Scans in file order and returns the partner code of the first entry used in the asked direction,
// so later duplicates have no effect. A code that no entry matches comes back unchanged.
std::uint8_t firstMatch(const std::vector<TranslationEntry>& entries, std::uint8_t code, bool toDesktop)
{
    for (const TranslationEntry& e : entries) {
        // Bit 0 serves both ways, bit 1 only desktop to phone, bit 2 only phone to desktop:
        // Direction 4 passes the mask 5 but not 3. With none of these bits set, the entry is
        // skipped.
        const bool used = (e.Direction & (toDesktop ? 5 : 3)) != 0;
        if (used && (toDesktop ? e.PhoneCode : e.DesktopCode) == code)
            return toDesktop ? e.DesktopCode : e.PhoneCode;
    }
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Known contents, so a failed load that empties or alters the table shows in the comparison
    // below.
    const std::vector<TranslationEntry> before = {{0x80, 0xC0, 1}, {0x41, 0x61, 4}};
    TranslationTable table = TranslationTable::fromEntries(before);

    const std::int32_t result =
        table.loadFromBytes(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const auto& entries = table.entries();
    if (result != kTableLoaded) {
        FUZZ_CHECK(result == kTableBadFormat || result == kTableNoMemory);
        FUZZ_CHECK(entries.size() == before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            FUZZ_CHECK(entries[i].PhoneCode == before[i].PhoneCode && entries[i].DesktopCode == before[i].DesktopCode &&
                       entries[i].Direction == before[i].Direction);
        return 0;
    }

    // The size test comes first, so the header bytes are read only when they exist.
    FUZZ_CHECK(size >= 12 && data[0] == 'T' && data[1] == 'M' && data[2] == 'B' && data[3] == 'K');
    // Low byte first: 0x02, 0x01 gives 258 entries.
    const std::size_t count = data[6] | (data[7] << 8);
    const std::size_t entrySize = data[4] == 1 ? 4 : 6;
    FUZZ_CHECK(entries.size() == count);
    FUZZ_CHECK(12 + count * entrySize <= size);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data + 12 + i * entrySize;
        FUZZ_CHECK(entries[i].PhoneCode == e[0]);
        FUZZ_CHECK(entries[i].DesktopCode == e[2]);
        // Four-byte entries carry no direction and must load as 1, both ways.
        FUZZ_CHECK(entries[i].Direction == (entrySize == 4 ? 1 : e[4]));
    }

    // Each position holds its own code, so after recoding in place, element c is what c maps to.
    std::uint8_t all[256];
    for (int c = 0; c < 256; ++c)
        all[c] = static_cast<std::uint8_t>(c);
    std::uint8_t phone[256];
    std::uint8_t desktop[256];
    std::copy(all, all + 256, phone);
    std::copy(all, all + 256, desktop);
    table.phoneToDesktop(MutableBytes(phone, 256));
    table.desktopToPhone(MutableBytes(desktop, 256));
    for (int c = 0; c < 256; ++c) {
        FUZZ_CHECK(phone[c] == firstMatch(entries, static_cast<std::uint8_t>(c), true));
        FUZZ_CHECK(desktop[c] == firstMatch(entries, static_cast<std::uint8_t>(c), false));
    }
    return 0;
}
