#include "strings/StringTable.h"

#include "strings/SlotText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orvane {

namespace {

constexpr std::int64_t kOffsetLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

bool endMarkAt(Bytes area, std::size_t p)
{
    return rangeInside(p, sizeof kStringEndMark, area.size()) &&
           std::memcmp(area.data() + p, kStringEndMark, sizeof kStringEndMark) == 0;
}

} // namespace

std::vector<StringSlot> ScanStringTable(Bytes area, std::int32_t start, const TranslationTable& table)
{
    std::vector<StringSlot> found;
    if (start < 0)
        return found;
    // Offsets are 32-bit signed; an area reaching past them is cut where they end.
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(area.size()), kOffsetLimit - start));
    area = area.first(size);

    std::size_t p = 0;
    while (p < size) {
        std::size_t textEnd = p;
        while (textEnd < size && area[textEnd] != 0)
            ++textEnd;
        std::size_t slotEnd = textEnd;
        while (slotEnd < size && area[slotEnd] == 0)
            ++slotEnd;

        // The whole slot is recoded, zero bytes included; the text is what
        // precedes the first zero afterwards, so a table that maps codes to or
        // from 0 moves the text's end within the slot, never past it.
        StringSlot slot;
        slot.Offset = static_cast<std::int32_t>(start + static_cast<std::int64_t>(p));
        slot.Len = static_cast<std::int32_t>(slotEnd - p);
        slot.Unterminated = textEnd == size;
        std::size_t recodedEnd = p;
        while (recodedEnd < slotEnd && table.phoneToDesktop(area[recodedEnd]) != 0)
            ++recodedEnd;
        slot.Text = QByteArray(static_cast<qsizetype>(recodedEnd - p), Qt::Uninitialized);
        char* text = slot.Text.data();
        for (std::size_t i = p; i < recodedEnd; ++i)
            *text++ = static_cast<char>(table.phoneToDesktop(area[i]));
        found.push_back(std::move(slot));

        p = slotEnd;
        if (endMarkAt(area, p))
            break;
    }
    return found;
}

StringAreaRead ReadStringArea(FirmwareImage& image, std::int64_t start, std::int64_t end)
{
    StringAreaRead out;
    out.status = image.open();
    if (!out.status.ok())
        return out;
    const std::int64_t size = image.size();
    if (start < 0 || end <= start || start >= size)
        return out;
    // Only what the file holds is asked for, so a huge end offset never makes a
    // buffer of its size.
    const std::int64_t wanted = std::min(end - start, size - start);
    ImageBytes read = image.read(static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(wanted));
    out.status = read.status;
    if (!out.status.ok())
        return out;
    out.bytes = std::move(read.bytes);
    out.bytes.truncate(static_cast<qsizetype>(std::clamp<std::int64_t>(read.bytesRead, 0, wanted)));
    return out;
}

QByteArray BuildStringBlock(std::span<const StringSlotText> rows, const TranslationTable& table)
{
    std::int64_t total = 0;
    for (const StringSlotText& row : rows)
        total += std::max(row.Len, 0);
    QByteArray block(static_cast<qsizetype>(total), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(block.data());

    std::size_t p = 0;
    for (const StringSlotText& row : rows) {
        if (row.Len <= 0)
            continue;
        const auto len = static_cast<std::size_t>(row.Len);
        const MutableBytes slot(out + p, len);
        const auto room = static_cast<std::size_t>(slotTextRoom(row.Len, row.Unterminated));
        const std::size_t textBytes = std::min(static_cast<std::size_t>(row.Text.size()), room);
        std::memcpy(slot.data(), row.Text.constData(), textBytes);
        // The zero bytes are recoded too: an entry with desktop code 0 changes them.
        table.desktopToPhone(slot);
        if (!row.Unterminated)
            slot[len - 1] = 0;
        p += len;
    }
    return block;
}

} // namespace orvane
