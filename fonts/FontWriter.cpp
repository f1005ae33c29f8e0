#include "fonts/FontWriter.h"

#include "fonts/GlyphBands.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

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

Bytes bytesOfArray(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size()));
}

// A row holding its glyph as read is packed from those bytes; only a row with a
// picture of its own needs the picture, packed no larger than it is written.
void packRow(const CharRecord& row, int w, MutableBytes block, std::size_t o, int paddedHeight,
             OwnPictureGlyph pictures)
{
    if (!hasOwnPicture(row)) {
        RepackGlyph(bytesOfArray(row.Glyph), row.GlyphWidth, row.CharHeight, w, block, o, paddedHeight);
        return;
    }
    if (row.Data.isEmpty())
        return; // neither picture nor bytes: background
    if (!pictures)
        throw std::logic_error("font rows with pictures of their own, and nothing to decode them");
    const PackedPicture picture = pictures(row.Data, w, (paddedHeight + 7) / 8 * 8);
    RepackGlyph(bytesOfArray(picture.bytes), picture.width, picture.height, w, block, o, paddedHeight);
}

// The rows that take most room in T, widest first, lowest code first among equals.
std::vector<std::pair<std::int32_t, std::int32_t>> widestCharacters(const std::vector<CharRecord>& rows,
                                                                    std::size_t count)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> all;
    for (const CharRecord& row : rows)
        if (row.CharWidth > 0)
            all.emplace_back(row.Index, row.CharWidth);
    const std::size_t n = std::min(count, all.size());
    std::partial_sort(
        all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
        [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    all.resize(n);
    return all;
}

QString widestList(const std::vector<std::pair<std::int32_t, std::int32_t>>& widest)
{
    QStringList parts;
    for (const auto& [code, width] : widest)
        parts.append(QStringLiteral("%1 (%2)").arg(hexCode(code)).arg(width));
    return parts.join(QStringLiteral(", "));
}

MutableBytes writable(QByteArray& a)
{
    return MutableBytes(reinterpret_cast<std::uint8_t*>(a.data()), static_cast<std::size_t>(a.size()));
}

// The numbers of the variant as read, every row's code checked against it,
// and the block made blank. False (and `out` refused) when a code is outside.
bool startLayout(FontLayout& out, const FontEntry& entry, const GlyphTableHeader& header,
                 const std::vector<CharRecord>& rows, bool pack)
{
    out.fixed = header.isFixed();
    out.charCount = static_cast<std::int32_t>(header.CharCount());
    out.paddedHeight = (header.Height() + 7) / 8 * 8;
    out.dataSize = entry.DataSize();
    out.charTableOffset = header.CharTableOffset();
    out.bitmapOffset = header.BitmapOffset();
    for (const CharRecord& row : rows) {
        if (row.Index < 0 || row.Index >= out.charCount) {
            out = refuse(out, FontLayoutStatus::CodeOutsideTable, row.Index);
            return false;
        }
    }
    if (pack)
        out.block = QByteArray(static_cast<qsizetype>(out.dataSize), '\0');
    return true;
}

// Glyph c of a fixed-width variant is read at c x GlyphBytes(W, H), so each
// glyph goes to its own code's place; a skipped row leaves its place blank
// instead of moving every later glyph down by one.
FontLayout layFixed(FontLayout out, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                    OwnPictureGlyph pictures, bool pack)
{
    const MutableBytes block = writable(out.block);
    const int w = header.Width();
    const std::int64_t size = w * (out.paddedHeight / 8);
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
        if (pack)
            packRow(row, w, block, static_cast<std::size_t>(o), out.paddedHeight, pictures);
        ++out.glyphsWritten;
    }
    return out;
}

// The checks of a proportional variant before anything is laid out: the
// widths, then the size (total, kept character, available), the kept
// character's offset and width. False (and `out` refused) at the first failure.
bool proportionalFits(FontLayout& out, const FontEntry& entry, const GlyphTableHeader& header,
                      const std::vector<CharRecord>& rows)
{
    // Every width that goes into the table must fit its byte, checked first: such
    // a width would make the size message below misleading.
    for (const CharRecord& row : rows) {
        if (skipped(row))
            continue;
        if (row.CharWidth < 0 || row.CharWidth > 255) {
            out.value = row.CharWidth;
            out = refuse(out, FontLayoutStatus::WidthOutOfRange, row.Index);
            return false;
        }
    }

    const FontSize measured = measureFont(entry, header, rows);
    out.total = measured.total;
    out.available = measured.available;
    out.hasKept = measured.hasKept;
    out.keptIndex = measured.keptIndex;
    out.keptOffset = measured.keptOffset;
    out.keptWidth = measured.keptWidth;
    if (out.total > out.available) {
        out.widest = widestCharacters(rows, 5);
        out = refuse(out, FontLayoutStatus::TooLarge, -1);
        return false;
    }
    // The kept glyph's offset goes into the table's 16 bits as it stands.
    if (out.hasKept && out.keptOffset > 0xFFFF) {
        out.value = out.keptOffset;
        out = refuse(out, FontLayoutStatus::OffsetTooLarge, out.keptIndex);
        return false;
    }
    // The image's block is dataSize bytes; the kept glyph ends at A. A block
    // whose size passed 65535 was read with its size wrapped: it ends before
    // the kept glyph starts. Otherwise the kept character may have become
    // narrower (the rest of the block stays zero) but not wider.
    if (measured.blockWrapped()) {
        out = refuse(out, FontLayoutStatus::BlockSizeWrapped, out.keptIndex);
        return false;
    }
    if (out.available > out.dataSize) {
        out.value = measured.keptWidthAllowed();
        out = refuse(out, FontLayoutStatus::KeptWidthChanged, out.keptIndex);
        return false;
    }
    return true;
}

// Where a glyph laid afresh at `o` may not go: past 16 bits of offset, onto
// the kept glyph, past the block. Ok when it may.
FontLayoutStatus placeProblem(const FontLayout& out, std::int64_t o, std::int64_t size)
{
    if (o > 0xFFFF)
        return FontLayoutStatus::OffsetTooLarge;
    // Glyphs laid from 8 never meet each other (p only grows); only the kept
    // glyph, which stays put, can be in the way.
    if (out.hasKept && size > 0 && o < out.available && out.keptOffset < o + size)
        return FontLayoutStatus::GlyphOverlapsKept;
    if (!rangeInside(static_cast<std::uint64_t>(o), static_cast<std::uint64_t>(size),
                     static_cast<std::uint64_t>(out.dataSize)))
        return FontLayoutStatus::GlyphOutsideBlock;
    return FontLayoutStatus::Ok;
}

// The kept character stays where it was read; every other glyph is laid from
// block offset 8 in list order, with a fresh character table.
FontLayout layProportional(FontLayout out, const std::vector<CharRecord>& rows, OwnPictureGlyph pictures, bool pack)
{
    const MutableBytes block = writable(out.block);
    if (pack)
        out.charTable = QByteArray(static_cast<qsizetype>(out.charCount) * 4, '\0');
    const MutableBytes table = writable(out.charTable);
    const std::int64_t bands = out.paddedHeight / 8;
    std::int64_t p = 8;
    for (const CharRecord& row : rows) {
        if (skipped(row))
            continue;
        const bool kept = out.hasKept && row.Index == out.keptIndex && row.Offset == out.keptOffset;
        const std::int32_t width = kept ? out.keptWidth : row.CharWidth;
        const std::int64_t o = kept ? out.keptOffset : p;
        const std::int64_t size = static_cast<std::int64_t>(width) * bands;
        if (!kept) {
            const FontLayoutStatus problem = placeProblem(out, o, size);
            if (problem == FontLayoutStatus::OffsetTooLarge)
                out.value = o;
            if (problem == FontLayoutStatus::GlyphOverlapsKept || problem == FontLayoutStatus::GlyphOutsideBlock) {
                out.glyphOffset = o;
                out.glyphLength = size;
            }
            if (problem != FontLayoutStatus::Ok)
                return refuse(out, problem, row.Index);
        }
        if (pack) {
            CharTableEntry{1, static_cast<std::uint8_t>(width), static_cast<std::uint16_t>(o)}.toBytes(
                table, static_cast<std::size_t>(row.Index) * CharTableEntry::kSize);
            packRow(row, width, block, static_cast<std::size_t>(o), out.paddedHeight, pictures);
        }
        ++out.glyphsWritten;
        // The write position moves past the kept glyph's size as well, although
        // that glyph went to its own place.
        p += size;
    }
    return out;
}

// One walk for the write and for its check, so that the check's verdict is
// the write's by construction: `pack` only decides whether bytes are made.
FontLayout layOut(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                  OwnPictureGlyph pictures, bool pack)
{
    FontLayout out;
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0) {
        out.status = FontLayoutStatus::NoVariant;
        return out;
    }
    if (!startLayout(out, entry, header, rows, pack))
        return out;
    if (out.fixed)
        return layFixed(std::move(out), header, rows, pictures, pack);
    if (!proportionalFits(out, entry, header, rows))
        return out;
    return layProportional(std::move(out), rows, pictures, pack);
}

} // namespace

FontLayout layoutFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                      OwnPictureGlyph pictures)
{
    FontLayout out = layOut(entry, header, rows, pictures, true);
    out.packed = out.ok();
    return out;
}

FontLayout checkFontLayout(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows)
{
    return layOut(entry, header, rows, nullptr, false);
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
    out.dataSize = entry.DataSize();
    out.bands = bands;
    return out;
}

bool FontSize::blockWrapped() const { return hasKept && dataSize < keptOffset; }

std::int32_t FontSize::keptWidthAllowed() const
{
    if (!hasKept || blockWrapped() || bands == 0)
        return keptWidth;
    return static_cast<std::int32_t>((dataSize - keptOffset) / bands);
}

QString FontSize::keptNote() const
{
    if (kind != Kind::Proportional || !hasKept || blockWrapped() || bands == 0 || keptWidth == keptWidthAllowed())
        return QString();
    return QCoreApplication::translate("orvane::FontSize", "символ %1: ширина %2, можно не больше %3")
        .arg(hexCode(keptIndex))
        .arg(keptWidth)
        .arg(keptWidthAllowed());
}

std::vector<Patch> FontLayout::patches() const
{
    std::vector<Patch> list;
    if (!ok() || !packed)
        return list;
    if (!fixed)
        list.push_back({charTableOffset, charTable});
    list.push_back({bitmapOffset, block});
    return list;
}

namespace {

Message layoutMessage(const char* source) { return Message("orvane::FontLayout", source); }

} // namespace

Message FontLayout::message() const
{
    switch (status) {
    case FontLayoutStatus::Ok: return Message();
    case FontLayoutStatus::NoVariant:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout", "Вариант шрифта не прочитан"));
    case FontLayoutStatus::TooLarge:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Текущий размер шрифта (%1) должен быть меньше (%2). Удалите из "
                                               "шрифта неиспользуемые символы"))
            .arg(total)
            .arg(available);
    case FontLayoutStatus::KeptWidthChanged:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Символ с кодом %1, последний в блоке шрифта (смещение %2), стал "
                                               "шире: ширина %3, можно не больше %4. Ничего не записано."))
            .arg(hexCode(code))
            .arg(keptOffset)
            .arg(keptWidth)
            .arg(value);
    case FontLayoutStatus::BlockSizeWrapped:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Блок шрифта длиннее 65535 байт (символ с кодом %1 лежит со смещения "
                                               "%2, а размер блока при чтении дал %3 байт): такой шрифт записать "
                                               "нельзя. Ничего не записано."))
            .arg(hexCode(code))
            .arg(keptOffset)
            .arg(dataSize);
    case FontLayoutStatus::CodeOutsideTable:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Символ с кодом %1 не входит в шрифт (коды от 0 до %2). Ничего не "
                                               "записано."))
            .arg(hexCode(code))
            .arg(charCount - 1);
    case FontLayoutStatus::WidthOutOfRange:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Ширина символа с кодом %1 (%2) не помещается в таблицу символов (не "
                                               "больше 255). Ничего не записано."))
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::OffsetTooLarge:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Смещение символа с кодом %1 (%2) не помещается в таблицу символов (не "
                                               "больше 65535). Ничего не записано."))
            .arg(hexCode(code))
            .arg(value);
    case FontLayoutStatus::GlyphOutsideBlock:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Символ с кодом %1 (смещение %2, %3 байт) выходит за конец блока "
                                               "шрифта (%4 байт). Ничего не записано."))
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(dataSize);
    case FontLayoutStatus::GlyphOverlapsKept:
        return layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout",
                                               "Символ с кодом %1 (смещение %2, %3 байт) лег бы на символ с кодом %4 "
                                               "(смещение %5, %6 байт). Удалите из шрифта неиспользуемые символы. "
                                               "Ничего не записано."))
            .arg(hexCode(code))
            .arg(glyphOffset)
            .arg(glyphLength)
            .arg(hexCode(keptIndex))
            .arg(keptOffset)
            .arg(available - keptOffset);
    }
    return Message();
}

QStringList FontLayout::details() const
{
    if (status != FontLayoutStatus::TooLarge || widest.empty())
        return {};
    return {layoutMessage(QT_TRANSLATE_NOOP("orvane::FontLayout", "самые широкие символы: %1"))
                .arg(widestList(widest))
                .text()};
}

} // namespace orvane
