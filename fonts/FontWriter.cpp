#include "fonts/FontWriter.h"

#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

namespace orvane {

namespace {

QString hexCode(std::int32_t code)
{
    return QStringLiteral("0x") +
           QString::number(static_cast<std::uint32_t>(code), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

FontLayout refuse(FontLayout layout, FontLayoutStatus status, std::int32_t code)
{
    layout.status = status;
    layout.code = code;
    layout.charTable.clear();
    layout.block.clear();
    return layout;
}

bool skipped(const CharRecord& row) { return row.CharPresent == 0 || row.CharWidth == 0; }

// A row holding its glyph as read is packed from those bytes; only a row with a
// picture of its own needs the picture.
void packRow(const CharRecord& row, int w, MutableBytes block, std::size_t o, int paddedHeight)
{
    if (hasOwnPicture(row)) {
        PackGlyph(pictureFromStored(row.Data), w, block, o, paddedHeight);
        return;
    }
    RepackGlyph(
        Bytes(reinterpret_cast<const std::uint8_t*>(row.Glyph.constData()), static_cast<std::size_t>(row.Glyph.size())),
        row.GlyphWidth, row.CharHeight, w, block, o, paddedHeight);
}

} // namespace

FontLayout layoutFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows)
{
    FontLayout out;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0) {
        out.status = FontLayoutStatus::NoVariant;
        return out;
    }
    out.fixed = header.isFixed();
    out.charCount = static_cast<std::int32_t>(header.CharCount());
    out.paddedHeight = (header.Height() + 7) / 8 * 8;
    out.dataSize = entry.DataSize();
    out.charTableOffset = header.CharTableOffset();
    out.bitmapOffset = header.BitmapOffset();
    const std::int64_t bands = out.paddedHeight / 8;

    for (const CharRecord& row : rows)
        if (row.Index < 0 || row.Index >= out.charCount)
            return refuse(out, FontLayoutStatus::CodeOutsideTable, row.Index);

    out.block = QByteArray(static_cast<qsizetype>(out.dataSize), '\0');
    MutableBytes block(reinterpret_cast<std::uint8_t*>(out.block.data()), static_cast<std::size_t>(out.block.size()));

    if (out.fixed) {
        // Glyph c of a fixed-width variant is read at c x GlyphBytes(W, H), so
        // each glyph goes to its own code's place; a skipped row leaves its place
        // blank instead of moving every later glyph down by one.
        const int w = header.Width();
        const std::int64_t size = w * bands;
        for (const CharRecord& row : rows) {
            if (skipped(row))
                continue;
            const std::int64_t o = static_cast<std::int64_t>(row.Index) * size;
            if (!rangeInside(static_cast<std::uint64_t>(o), static_cast<std::uint64_t>(size),
                             static_cast<std::uint64_t>(out.dataSize))) {
                out.glyphOffset = o;
                out.glyphLength = size;
                return refuse(out, FontLayoutStatus::GlyphOutsideBlock, row.Index);
            }
            packRow(row, w, block, static_cast<std::size_t>(o), out.paddedHeight);
            ++out.glyphsWritten;
        }
        return out;
    }

    // Every width that goes into the table must fit its byte, checked first: such
    // a width would make the size message below misleading.
    for (const CharRecord& row : rows) {
        if (skipped(row))
            continue;
        if (row.CharWidth < 0 || row.CharWidth > 255) {
            out.value = row.CharWidth;
            return refuse(out, FontLayoutStatus::WidthOutOfRange, row.Index);
        }
    }

    // Proportional: total, kept character, available size.
    const FontSize measured = measureFont(entry, header, rows);
    out.total = measured.total;
    out.available = measured.available;
    out.hasKept = measured.hasKept;
    out.keptIndex = measured.keptIndex;
    out.keptOffset = measured.keptOffset;
    out.keptWidth = measured.keptWidth;
    if (out.total > out.available)
        return refuse(out, FontLayoutStatus::TooLarge, -1);

    // The kept glyph's offset goes into the table's 16 bits as it stands.
    if (out.hasKept && out.keptOffset > 0xFFFF) {
        out.value = out.keptOffset;
        return refuse(out, FontLayoutStatus::OffsetTooLarge, out.keptIndex);
    }
    // The image's block is dataSize bytes; the kept glyph ends at A. A differs
    // when the kept character's width was changed after reading.
    if (out.available != out.dataSize)
        return refuse(out, FontLayoutStatus::KeptWidthChanged, out.keptIndex);

    out.charTable = QByteArray(static_cast<qsizetype>(out.charCount) * 4, '\0');
    MutableBytes table(reinterpret_cast<std::uint8_t*>(out.charTable.data()),
                       static_cast<std::size_t>(out.charTable.size()));
    const std::int64_t keptStart = out.keptOffset;
    const std::int64_t keptEnd = out.available;
    std::int64_t p = 8;
    for (const CharRecord& row : rows) {
        if (skipped(row))
            continue;
        const bool kept = out.hasKept && row.Index == out.keptIndex && row.Offset == out.keptOffset;
        const std::int32_t width = kept ? out.keptWidth : row.CharWidth;
        const std::int64_t o = kept ? out.keptOffset : p;
        const std::int64_t size = static_cast<std::int64_t>(width) * bands;
        if (!kept) {
            if (o > 0xFFFF) {
                out.value = o;
                return refuse(out, FontLayoutStatus::OffsetTooLarge, row.Index);
            }
            // Glyphs laid from 8 never meet each other (p only grows); only the
            // kept glyph, which stays put, can be in the way.
            if (out.hasKept && size > 0 && o < keptEnd && keptStart < o + size) {
                out.glyphOffset = o;
                out.glyphLength = size;
                return refuse(out, FontLayoutStatus::GlyphOverlapsKept, row.Index);
            }
            if (!rangeInside(static_cast<std::uint64_t>(o), static_cast<std::uint64_t>(size),
                             static_cast<std::uint64_t>(out.dataSize))) {
                out.glyphOffset = o;
                out.glyphLength = size;
                return refuse(out, FontLayoutStatus::GlyphOutsideBlock, row.Index);
            }
        }
        CharTableEntry{1, static_cast<std::uint8_t>(width), static_cast<std::uint16_t>(o)}.toBytes(
            table, static_cast<std::size_t>(row.Index) * CharTableEntry::kSize);
        packRow(row, width, block, static_cast<std::size_t>(o), out.paddedHeight);
        ++out.glyphsWritten;
        // The write position moves past the kept glyph's size as well, although
        // that glyph went to its own place.
        p += size;
    }
    return out;
}

FontSize measureFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows)
{
    FontSize out;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0)
        return out;
    if (header.isFixed()) {
        out.kind = FontSize::Kind::Fixed;
        return out;
    }
    out.kind = FontSize::Kind::Proportional;
    const std::int64_t bands = (header.Height() + 7) / 8;
    for (const CharRecord& row : rows) {
        out.total += static_cast<std::int64_t>(row.CharWidth) * bands;
        if (row.Offset > (out.hasKept ? out.keptOffset : 0)) {
            out.hasKept = true;
            out.keptIndex = row.Index;
            out.keptOffset = row.Offset;
            out.keptWidth = row.CharWidth;
        }
    }
    out.available = out.hasKept ? out.keptOffset + static_cast<std::int64_t>(out.keptWidth) * bands : 0;
    return out;
}

std::vector<Patch> FontLayout::patches() const
{
    std::vector<Patch> list;
    if (!ok())
        return list;
    if (!fixed)
        list.push_back({charTableOffset, charTable});
    list.push_back({bitmapOffset, block});
    return list;
}

QString FontLayout::russianMessage() const
{
    switch (status) {
    case FontLayoutStatus::Ok: return QString();
    case FontLayoutStatus::NoVariant: return QStringLiteral("Вариант шрифта не прочитан");
    case FontLayoutStatus::TooLarge:
        return QStringLiteral("Текущий размер шрифта (%1) должен быть меньше (%2). Удалите из шрифта неиспользуемые "
                              "символы")
            .arg(total)
            .arg(available);
    case FontLayoutStatus::KeptWidthChanged:
        return QStringLiteral("Ширина символа с кодом %1, последнего в блоке шрифта (смещение %2), изменена после "
                              "чтения: блок занял бы %3 байт, а в прошивке под него %4 байт. Верните символу прежнюю "
                              "ширину. Ничего не записано.")
            .arg(hexCode(code))
            .arg(keptOffset)
            .arg(available)
            .arg(dataSize);
    case FontLayoutStatus::CodeOutsideTable:
        return QStringLiteral("Символ с кодом %1 не входит в шрифт (коды от 0 до %2). Ничего не записано.")
            .arg(hexCode(code))
            .arg(charCount - 1);
    case FontLayoutStatus::WidthOutOfRange:
        return QStringLiteral("Ширина символа с кодом %1 (%2) не помещается в таблицу символов (не больше 255). "
                              "Ничего не записано.")
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::OffsetTooLarge:
        return QStringLiteral("Смещение символа с кодом %1 (%2) не помещается в таблицу символов (не больше 65535). "
                              "Ничего не записано.")
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::GlyphOutsideBlock:
        return QStringLiteral("Символ с кодом %1 (смещение %2, %3 байт) выходит за конец блока шрифта (%4 байт). "
                              "Ничего не записано.")
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(dataSize);
    case FontLayoutStatus::GlyphOverlapsKept:
        return QStringLiteral("Символ с кодом %1 (смещение %2, %3 байт) лег бы на символ с кодом %4 (смещение %5, "
                              "%6 байт). Удалите из шрифта неиспользуемые символы. Ничего не записано.")
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(hexCode(keptIndex))
            .arg(keptOffset)
            .arg(available - keptOffset);
    }
    return QString();
}

QString FontLayout::englishMessage() const
{
    switch (status) {
    case FontLayoutStatus::Ok: return QString();
    case FontLayoutStatus::NoVariant: return QStringLiteral("no font variant has been read");
    case FontLayoutStatus::TooLarge:
        return QStringLiteral("the font takes %1 bytes, more than the %2 available; remove unused characters")
            .arg(total)
            .arg(available);
    case FontLayoutStatus::KeptWidthChanged:
        return QStringLiteral("the width of character %1, the last in the block (offset %2), changed after reading: "
                              "the block would take %3 bytes, the image has %4")
            .arg(hexCode(code))
            .arg(keptOffset)
            .arg(available)
            .arg(dataSize);
    case FontLayoutStatus::CodeOutsideTable:
        return QStringLiteral("character %1 is not a code of the font (0 to %2)").arg(hexCode(code)).arg(charCount - 1);
    case FontLayoutStatus::WidthOutOfRange:
        return QStringLiteral("the width of character %1 (%2) does not fit the character table (at most 255)")
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::OffsetTooLarge:
        return QStringLiteral("the offset of character %1 (%2) does not fit the character table (at most 65535)")
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::GlyphOutsideBlock:
        return QStringLiteral("character %1 (offset %2, %3 bytes) reaches past the end of the %4-byte glyph block")
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(dataSize);
    case FontLayoutStatus::GlyphOverlapsKept:
        return QStringLiteral("character %1 (offset %2, %3 bytes) would lie on character %4 (offset %5)")
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(hexCode(keptIndex))
            .arg(keptOffset);
    }
    return QString();
}

} // namespace orvane
