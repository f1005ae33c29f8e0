// The string table scan on arbitrary areas, start offsets and translation
// tables. Input: start offset (4 bytes), entry count n (1 byte, taken mod 16),
// n entries of phone code, desktop code, direction; the rest is the area.
//
// The slots must tile the area from its first byte without gaps or overlap and
// stay inside it; the table ends at the area's end (or the 32-bit offset limit)
// or at an end mark. Without a table, writing the slots back rebuilds the bytes
// they were read from.
#include "fuzz/FuzzSupport.h"
#include "strings/StringTable.h"

#include <cstring>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const auto start = static_cast<std::int32_t>(in.u32());
    const int n = in.u8() % 16;
    std::vector<TranslationEntry> entries;
    for (int i = 0; i < n; ++i) {
        TranslationEntry e;
        e.PhoneCode = in.u8();
        e.DesktopCode = in.u8();
        e.Direction = in.u8();
        entries.push_back(e);
    }
    const Bytes area = in.rest();
    const TranslationTable table = TranslationTable::fromEntries(entries);

    const std::vector<StringSlot> found = ScanStringTable(area, start, table);
    if (start < 0 || area.empty()) {
        FUZZ_CHECK(found.empty() || start >= 0);
        return 0;
    }
    const std::int64_t limit =
        std::min<std::int64_t>(static_cast<std::int64_t>(area.size()), std::int64_t{INT32_MAX} + 1 - start);
    FUZZ_CHECK(!found.empty());

    std::int64_t p = 0;
    for (const StringSlot& s : found) {
        FUZZ_CHECK(s.Offset == start + p);
        FUZZ_CHECK(s.Len >= 1);
        FUZZ_CHECK(s.Text.size() <= s.Len);
        FUZZ_CHECK(!s.Text.contains('\0'));
        p += s.Len;
        FUZZ_CHECK(p <= limit);
    }
    if (p < limit)
        FUZZ_CHECK(limit - p >= 4 && std::memcmp(area.data() + p, kStringEndMark, 4) == 0);

    // Read and write back with no table: every slot comes back as it was read,
    // also one that the area's end cut before its zero byte.
    const TranslationTable identity;
    const std::vector<StringSlot> plain = ScanStringTable(area, start, identity);
    std::vector<StringSlotText> rows;
    for (const StringSlot& s : plain)
        rows.push_back(StringSlotText{s.Len, s.Text, s.Unterminated});
    const QByteArray block = BuildStringBlock(rows, identity);
    std::int64_t at = 0;
    for (const StringSlot& s : plain) {
        FUZZ_CHECK(at + s.Len <= block.size());
        FUZZ_CHECK(std::memcmp(block.constData() + at, area.data() + at, static_cast<std::size_t>(s.Len)) == 0);
        at += s.Len;
    }
    return 0;
}
