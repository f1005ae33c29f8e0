#pragma once

#include "fonts/FontImageBuilder.h"
#include "fonts/FontRecords.h"

// Directory entries and glyph table headers decoded from bytes laid out by the
// builder, for tests of the code that takes them as records.
namespace orvane::test {

inline FontEntry entryWith(std::uint16_t dataSize, std::uint8_t mark1 = 1)
{
    SlotSpec s;
    s.name = "Test";
    s.mark1 = mark1;
    s.dataSize = dataSize;
    const QByteArray b = slotBytes(s);
    return FontEntry::fromBytes(Bytes(reinterpret_cast<const std::uint8_t*>(b.constData()), FontEntry::kSize));
}

inline GlyphTableHeader headerWith(const HeaderSpec& h)
{
    const QByteArray b = headerBytes(h);
    return GlyphTableHeader::fromBytes(
        Bytes(reinterpret_cast<const std::uint8_t*>(b.constData()), GlyphTableHeader::kSize));
}

} // namespace orvane::test
