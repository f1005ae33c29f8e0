/*
 * Builds a map of the byte ranges a firmware image uses for its font directory, font variants and
 * string area, and prints it as text or JSON. mapImageRanges collects the ranges, mapStrings adds
 * counts and the longest strings, and flagRanges then marks overlaps and parts past the end of the
 * file; buildImageMap runs them in that order. Variants, strings and flags refer to ranges by
 * index in map.ranges, so ranges must not be reordered or removed, and the directory has to stay
 * first because both reports take it with front().
 */
#include "survey/ImageMap.h"

#include "base/CodePage.h"
#include "fonts/CharacterList.h"
#include "fonts/FontDirectory.h"
#include "fonts/FontWriter.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "image/FirmwareImage.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace orvane {

namespace {

// Only the digits are upper-cased, the prefix is joined afterwards: 255 gives "0xFF".
QString hexOf(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// The report in the UI's language: the windows show the Russian, the tool
// (under its English translator) the words it has always printed.
QString tx(const char* source) { return QCoreApplication::translate("orvane::ImageMapText", source); }

// Returns the new range's index, not a pointer, because a later push_back may move the elements.
// Ranges outside the fonts pass -1 for font and variant. The owner is filled in by mapVariant, the
// pastEnd and overlaps marks by flagRanges.
int addRange(ImageMap& map, RangeKind kind, std::uint64_t offset, std::uint64_t length, int font, int variant,
             const QString& label)
{
    MapRange r;
    r.kind = kind;
    r.offset = offset;
    r.length = length;
    r.font = font;
    r.variant = variant;
    r.label = label;
    map.ranges.push_back(r);
    return static_cast<int>(map.ranges.size()) - 1;
}

// Appends the variant's ranges to the map and returns the variant holding their indices. Offsets
// and sizes are recorded as the image states them; comparing them with the file size is left to
// flagRanges.
VariantMap mapVariant(ImageMap& map, FirmwareImage& file, const FontMap& font, int number)
{
    VariantMap v;
    v.number = number;
    v.headerOffset = font.entry.VariantOffset(number);
    v.header = GlyphTableHeader::fromBytes(bytesOf(file.peek(v.headerOffset, GlyphTableHeader::kSize).bytes));
    v.fixed = v.header.isFixed();
    v.width = v.header.Width();
    v.height = v.header.Height();
    v.codes = v.header.CharCount();
    const QString owner = QStringLiteral("%1/%2").arg(font.name).arg(number);
    const QString name = owner + QLatin1Char(' ');
    v.headerRange = addRange(map, RangeKind::Header, v.headerOffset, GlyphTableHeader::kSize, font.index, number,
                             name + QStringLiteral("header"));
    if (v.fixed) {
        // A fixed variant has no char table to mark codes as absent, so the whole code range
        // counts as present.
        v.present = v.codes;
        // The room for a fixed variant comes straight from the directory entry. The pictures' need
        // is the code count times the bytes of one cell: 256 codes of 32 bytes would use 8192.
        // Both factors are widened first, so the product is formed in 64 bits.
        v.blockSize = font.entry.DataSize();
        v.used = static_cast<std::int64_t>(v.codes) * static_cast<std::int64_t>(GlyphBytes(v.width, v.height));
        v.room = v.blockSize;
        // A fixed variant also needs a nonzero block size to count as readable; the proportional
        // branch below tests only the mark and the bitmap offset.
        v.readable = font.entry.Mark1() != 0 && v.header.BitmapOffset() != 0 && v.blockSize != 0;
    } else {
        // The code count comes from the image and may be large, so it is widened before the
        // multiplication.
        const std::uint64_t tableBytes = std::uint64_t{v.codes} * CharTableEntry::kSize;
        v.tableRange = addRange(map, RangeKind::CharTable, v.header.CharTableOffset(), tableBytes, font.index, number,
                                name + QStringLiteral("char table"));
        const QByteArray table = file.peek(v.header.CharTableOffset(), tableBytes).bytes;
        const Bytes t = bytesOf(table);
        // For a proportional variant the size of the glyph block is worked out from the char
        // table, the code count and the height, not taken from the directory entry.
        v.blockSize = ProportionalBlockSize(t, v.codes, v.height);
        // The size meter's numbers on the rows a read would make: only the
        // fields it looks at are filled, no pictures.
        std::vector<CharRecord> rows(v.codes);
        // One row per code, absent ones included, so that a row's position and its Index are both
        // the code.
        for (std::uint32_t c = 0; c < v.codes; ++c) {
            const CharTableEntry e = CharTableEntry::fromBytes(t, std::size_t{c} * CharTableEntry::kSize);
            rows[c].Index = static_cast<std::int32_t>(c);
            rows[c].Offset = e.Offset;
            rows[c].CharWidth = e.Width;
            rows[c].CharPresent = e.Present;
            if (e.Present)
                ++v.present;
        }
        // A copy takes the computed block size, so the entry kept in the map still holds the
        // directory's own DataSize, which the reports print.
        FontEntry entry = font.entry;
        entry.setDataSize(static_cast<std::uint16_t>(v.blockSize));
        // These two numbers are what the text report prints as T and A; used above room means the
        // glyphs do not fit.
        const FontSize size = measureFont(entry, v.header, rows);
        v.used = size.total;
        v.room = size.available;
        v.readable = font.entry.Mark1() != 0 && v.header.BitmapOffset() != 0;
    }
    // A zero bitmap offset means there is no block. No range is added then and blockRange stays
    // negative, which both reports test before using it as an index.
    if (v.header.BitmapOffset() != 0)
        v.blockRange = addRange(map, RangeKind::GlyphBlock, v.header.BitmapOffset(), v.blockSize, font.index, number,
                                name + QStringLiteral("glyphs"));
    // The label is fixed English, such as "Menu12/2 header", while the owner is only "Menu12/2",
    // from which rangeLabelText makes a translated label. The negative indices skipped here are
    // the ranges this variant does not have.
    for (int range : {v.headerRange, v.tableRange, v.blockRange})
        if (range >= 0)
            map.ranges[static_cast<std::size_t>(range)].owner = owner;
    return v;
}

// Fills in the counts and the longest strings of an area whose bounds mapImageRanges has already
// set. It adds no range and reports no error: an area that cannot be read just keeps its initial
// counts.
void mapStrings(ImageMap& map, const QString& path, const MapOptions& options)
{
    StringAreaMap& s = map.strings;
    if (!s.present)
        return;
    // A present area has its end above its start, so the unsigned subtraction cannot wrap. Only
    // the local end is shortened for a long area; s.end and the range still describe the whole of
    // it, and s.cut records that the scan stopped early.
    std::uint32_t end = s.end;
    if (end - s.start > kMaxStringArea) {
        end = s.start + kMaxStringArea;
        s.cut = true;
    }
    FirmwareImage image(path);
    const StringAreaRead read = ReadStringArea(image, s.start, end);
    // A failed read is turned into an empty optional so that it leaves by the same return as an
    // area with no bytes.
    const std::optional<QByteArray> area =
        read.status.ok() ? std::optional<QByteArray>(read.bytes) : std::optional<QByteArray>();
    if (!area || area->isEmpty())
        return;
    s.scanned = static_cast<std::uint32_t>(area->size());
    // The slots are found with a default-constructed table, so options.table has no part in the
    // scan; slotText applies it later, and only to the strings that are kept.
    const TranslationTable identity;
    const std::vector<StringSlot> found = ScanStringTable(bytesOf(*area), static_cast<std::int32_t>(s.start), identity);
    s.slotCount = static_cast<std::int64_t>(found.size());
    // Indices are sorted instead of the slots, so found keeps its scan order and no slot is moved.
    std::vector<std::size_t> order;
    order.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        s.textBytes += found[i].Text.size();
        s.slotBytes += found[i].Len;
        order.push_back(i);
    }
    // The table ends where the last found slot ends: offset 1000 with length 16 gives 1016. The
    // offset is widened before the addition, and the check is needed because back() on an empty
    // vector is undefined.
    if (!found.empty()) {
        s.tableEnd = std::int64_t{found.back().Offset} + found.back().Len;
        s.unterminated = found.back().Unterminated;
    }
    // The limit is clamped to the slot count, since partial_sort must not be given a middle beyond
    // the end.
    const std::size_t keep = std::min(order.size(), kMaxLongestStrings);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                      [&](std::size_t a, std::size_t b) {
                          // Longest text first, and the earlier slot first among equals.
                          // partial_sort is not stable, so without the index the order of ties
                          // would be open: lengths 5, 9, 9 give slots 1, 2, 0.
                          if (found[a].Text.size() != found[b].Text.size())
                              return found[a].Text.size() > found[b].Text.size();
                          return a < b;
                      });
    for (std::size_t i = 0; i < keep; ++i) {
        const StringSlot& slot = found[order[i]];
        // The text size is taken from the bytes in the image, before slotText converts them, so it
        // can be compared with the slot length.
        s.longest.push_back(
            {slot.Offset, slot.Len, static_cast<std::int32_t>(slot.Text.size()), slotText(slot.Text, options.table)});
    }
}

// Starts with a space so that it can follow a number directly: 512 of 2048 gives " (25.0%)".
// Without room the result is empty, which avoids a division by zero. The value passes 100 when
// more is used than there is.
QString percent(std::int64_t used, std::int64_t room)
{
    if (room <= 0)
        return QString();
    return QStringLiteral(" (%1%)").arg(100.0 * static_cast<double>(used) / static_cast<double>(room), 0, 'f', 1);
}

// The offset is in hex and the length in decimal, as in "0x400 +256". The marks after them appear
// only once flagRanges has run.
QString rangeLine(const MapRange& r, std::int64_t size)
{
    QString line = QStringLiteral("%1 +%2").arg(hexOf(r.offset)).arg(r.length);
    if (r.pastEnd)
        line += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  ЗА КОНЦОМ (файл кончается на %1)"))
                    .arg(hexOf(static_cast<std::uint64_t>(size)));
    if (r.overlaps)
        line += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  ПЕРЕСЕКАЕТСЯ"));
    return line;
}

// The font and variant keys are left out for the directory and the string area, whose font is -1.
// The kind and label stay untranslated, so the JSON does not change with the UI language.
QJsonObject rangeJson(const MapRange& r)
{
    QJsonObject o;
    o[QStringLiteral("kind")] = QString::fromLatin1(rangeKindName(r.kind));
    o[QStringLiteral("offset")] = static_cast<qint64>(r.offset);
    o[QStringLiteral("length")] = static_cast<qint64>(r.length);
    o[QStringLiteral("label")] = r.label;
    if (r.font >= 0) {
        o[QStringLiteral("font")] = r.font;
        o[QStringLiteral("variant")] = r.variant;
    }
    o[QStringLiteral("pastEnd")] = r.pastEnd;
    o[QStringLiteral("overlaps")] = r.overlaps;
    return o;
}

} // namespace

// These words go into the JSON as they are, so changing one changes the output format. The switch
// has no default, which lets a compiler warn when a new kind is not handled; the final return
// serves values outside the enum.
const char* rangeKindName(RangeKind kind)
{
    switch (kind) {
    case RangeKind::Directory: return "directory";
    case RangeKind::Header: return "header";
    case RangeKind::CharTable: return "char table";
    case RangeKind::GlyphBlock: return "glyph block";
    case RangeKind::StringArea: return "string area";
    }
    return "";
}

QString rangeLabelText(const MapRange& r)
{
    switch (r.kind) {
    case RangeKind::Directory: return tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "каталог шрифтов"));
    case RangeKind::StringArea: return tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "строки"));
    case RangeKind::Header: return tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "%1 заголовок")).arg(r.owner);
    case RangeKind::CharTable: return tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "%1 таблица символов")).arg(r.owner);
    case RangeKind::GlyphBlock: return tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "%1 рисунки")).arg(r.owner);
    }
    return r.label;
}

// Searches by variant number, because the numbers come from the font's entry and need not match
// positions in the vector. Null means an unknown font or number. The pointer leads into the map's
// own vector and is valid only while that is unchanged.
const VariantMap* ImageMap::variant(int font, int number) const
{
    if (font < 0 || static_cast<std::size_t>(font) >= fonts.size())
        return nullptr;
    for (const VariantMap& v : fonts[static_cast<std::size_t>(font)].variants)
        if (v.number == number)
            return &v;
    return nullptr;
}

// The bytes are taken by value because the table rewrites them in place; the non-const data()
// detaches the copy, so the caller's array keeps its contents. Without a table they are read as
// desktop text as they stand.
QString slotText(QByteArray phoneBytes, const TranslationTable* table)
{
    if (table)
        table->phoneToDesktop(MutableBytes(reinterpret_cast<std::uint8_t*>(phoneBytes.data()),
                                           static_cast<std::size_t>(phoneBytes.size())));
    return desktopToText(phoneBytes);
}

// Only a file that cannot be opened gives no map. The error text is written in that case alone,
// and the pointer may be null.
std::optional<ImageMap> buildImageMap(const QString& path, const MapOptions& options, QString* error)
{
    FirmwareImage file(path);
    const ImageStatus opened = file.open();
    if (!opened.ok()) {
        if (error)
            *error = opened.file.message(path).text();
        return std::nullopt;
    }
    ImageMap map = mapImageRanges(file, options);
    map.path = path;
    mapStrings(map, path, options);
    // Has to follow mapImageRanges, since it compares ranges with one another and needs the
    // complete list.
    flagRanges(map);
    return map;
}

// Lays out the ranges only: the strings are not scanned and nothing is flagged, so a caller that
// wants the marks must run flagRanges itself. The file must already be open, as buildImageMap
// ensures.
ImageMap mapImageRanges(FirmwareImage& file, const MapOptions& options)
{
    ImageMap map;
    map.path = file.path();
    map.size = file.size();
    map.directoryOffset = options.directoryOffset;
    // Added before anything else, because the reports expect the directory at the front of the
    // list.
    addRange(map, RangeKind::Directory, options.directoryOffset, kFontDirectoryBytes, -1, -1,
             QStringLiteral("font directory"));
    const std::vector<FoundFont> found =
        ScanFontDirectory(bytesOf(file.peek(options.directoryOffset, kFontDirectoryBytes).bytes));
    // The index is the font's position in map.fonts, which ImageMap::variant relies on; the slot
    // is its place in the directory, and the two may differ.
    for (std::size_t i = 0; i < found.size(); ++i) {
        FontMap font;
        font.index = static_cast<int>(i);
        font.slot = found[i].slot;
        font.name = found[i].name;
        font.entry = found[i].entry;
        for (int n : VariantNumbers(font.entry))
            font.variants.push_back(mapVariant(map, file, font, n));
        map.fonts.push_back(std::move(font));
    }
    StringAreaMap& s = map.strings;
    // The end is exclusive, so an empty or reversed area counts as not present, and then no range
    // is made for it.
    s.present = options.strings && options.stringEnd > options.stringStart;
    if (s.present) {
        s.start = options.stringStart;
        s.end = options.stringEnd;
        s.range = addRange(map, RangeKind::StringArea, s.start, std::uint64_t{s.end} - s.start, -1, -1,
                           QStringLiteral("strings"));
    }
    return map;
}

// Clears the old flags and sets both marks anew, so it can be run again after the ranges or the
// size change.
void flagRanges(ImageMap& map)
{
    map.flags.clear();
    map.flagCount = 0;
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(map.size, 0));
    // The list stops growing at kMaxFlags but the count goes on, which lets the reports tell how
    // many flags were left out.
    auto flag = [&](MapFlag f) {
        ++map.flagCount;
        if (map.flags.size() < kMaxFlags)
            map.flags.push_back(f);
    };
    for (std::size_t i = 0; i < map.ranges.size(); ++i) {
        MapRange& r = map.ranges[i];
        // A range that ends exactly at the file size is still inside, since end() is exclusive.
        // The overlap mark is reset here because the loop over pairs only ever sets it.
        r.pastEnd = r.end() > size;
        r.overlaps = false;
        if (r.pastEnd) {
            // Flags only the part outside the file. With a size of 1000, a range at 900 +200 gives
            // 1000 +100, while one at 1200 +50 lies wholly outside and gives 1200 +50.
            const std::uint64_t from = std::max(r.offset, size);
            flag({MapFlag::Kind::PastEnd, static_cast<int>(i), -1, from, r.end() - from});
        }
    }
    // A few hundred ranges at most (20 fonts of 5 variants): every pair is cheap.
    for (std::size_t i = 0; i < map.ranges.size(); ++i) {
        for (std::size_t j = i + 1; j < map.ranges.size(); ++j) {
            MapRange& a = map.ranges[i];
            MapRange& b = map.ranges[j];
            // The shared part runs from the later start to the earlier end: 100..200 and 150..300
            // share 150 +50. Ranges that only touch, such as 100..200 and 200..300, give an empty
            // part and are skipped, and so is a range of length zero.
            const std::uint64_t from = std::max(a.offset, b.offset);
            const std::uint64_t to = std::min(a.end(), b.end());
            if (from >= to)
                continue;
            a.overlaps = b.overlaps = true;
            flag({MapFlag::Kind::Overlap, static_cast<int>(i), static_cast<int>(j), from, to - from});
        }
    }
}

// Reads a finished map and computes nothing about the image itself. The ranges must not be empty,
// because front() is called on them, and flagRanges should have run, or the closing lines would
// report no flags.
QString imageMapText(const ImageMap& map)
{
    QString out = tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "файл прошивки %1: %2 байт (%3)\n"))
                      .arg(map.path)
                      .arg(map.size)
                      .arg(hexOf(static_cast<std::uint64_t>(map.size)));
    const MapRange& dir = map.ranges.front();
    out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "каталог шрифтов по адресу %1: шрифтов: %2\n"))
               .arg(rangeLine(dir, map.size))
               .arg(map.fonts.size());
    for (const FontMap& f : map.fonts) {
        out +=
            tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "шрифт %1 \"%2\" (ячейка %3), DataSize %4, вариантов: %5\n"))
                .arg(f.index)
                .arg(f.name)
                .arg(f.slot)
                .arg(f.entry.DataSize())
                .arg(f.variants.size());
        for (const VariantMap& v : f.variants) {
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  вариант %1: ")).arg(v.number);
            if (v.fixed)
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "моноширинный %1x%2")).arg(v.width).arg(v.height);
            else
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "пропорциональный, высота %1")).arg(v.height);
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ", коды 0..%1 (%2), есть %3%4\n"))
                       .arg(v.codes - 1)
                       .arg(v.codes)
                       .arg(v.present)
                       .arg(v.readable ? QString() : tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ", НЕ ЧИТАЕТСЯ")));
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    заголовок    %1\n"))
                       .arg(rangeLine(map.ranges[static_cast<std::size_t>(v.headerRange)], map.size));
            // A fixed variant has no table and gets no line for it, whereas a missing glyph block
            // is stated in a line of its own.
            if (v.tableRange >= 0)
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    таблица      %1\n"))
                           .arg(rangeLine(map.ranges[static_cast<std::size_t>(v.tableRange)], map.size));
            if (v.blockRange >= 0)
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    рисунки      %1\n"))
                           .arg(rangeLine(map.ranges[static_cast<std::size_t>(v.blockRange)], map.size));
            else
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    рисунки      нет (BitmapOffset 0)\n"));
            // The two kinds are measured differently: a fixed variant sets the bytes of its
            // pictures against the block, a proportional one shows the T and A from measureFont.
            if (v.fixed)
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    занято %1 из %2 байт%3%4\n"))
                           .arg(v.used)
                           .arg(v.room)
                           .arg(percent(v.used, v.room))
                           .arg(v.used > v.room ? tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ": рисункам мало блока"))
                                                : QString());
            else
                out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "    T %1 при A %2%3%4\n"))
                           .arg(v.used)
                           .arg(v.room)
                           .arg(percent(v.used, v.room))
                           .arg(v.used > v.room ? tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ": не помещается"))
                                                : QString());
        }
    }
    const StringAreaMap& s = map.strings;
    if (s.present) {
        // Strings passed to one arg() call are put in together, so a percent sign inside one is
        // not taken for a placeholder. The bounds are those of the whole area, even when the scan
        // was cut short.
        out +=
            tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "область строк %1..%2: %3\n"))
                .arg(hexOf(s.start), hexOf(s.end), rangeLine(map.ranges[static_cast<std::size_t>(s.range)], map.size));
        out +=
            tx(QT_TRANSLATE_NOOP("orvane::ImageMapText",
                                 "  ячеек: %1, текст %2 байт в ячейках на %3 байт%4, таблица кончается на %5%6%7\n"))
                .arg(s.slotCount)
                .arg(s.textBytes)
                .arg(s.slotBytes)
                .arg(percent(s.textBytes, s.slotBytes))
                .arg(hexOf(static_cast<std::uint64_t>(s.tableEnd)))
                .arg(s.unterminated
                         ? tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ", последняя ячейка упирается в конец области"))
                         : QString())
                .arg(s.cut ? tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", ", просмотрены только первые %1 байт"))
                                 .arg(kMaxStringArea)
                           : QString());
        if (!s.longest.empty())
            out +=
                tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  самые длинные строки (байт текста / длина ячейки):\n"));
        for (const MapString& m : s.longest)
            out += QStringLiteral("    %1  %2/%3  \"%4\"\n")
                       .arg(hexOf(static_cast<std::uint32_t>(m.offset)))
                       .arg(m.textBytes)
                       .arg(m.len)
                       .arg(m.text);
    }
    if (map.flagCount == 0) {
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "пересечений нет, за концом файла ничего\n"));
        return out;
    }
    out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "отметок: %1\n")).arg(map.flagCount);
    for (const MapFlag& f : map.flags) {
        // The first index is set for both kinds of flag, the second only for an overlap; for a
        // range past the end it is -1 and must not be used as an index.
        const MapRange& a = map.ranges[static_cast<std::size_t>(f.first)];
        // The range's own length and the flag's length are both printed: the second is just the
        // part beyond the end of the file.
        if (f.kind == MapFlag::Kind::PastEnd)
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText",
                                        "  за концом: %1 %2 +%3 выходит на %4 байт за конец файла (%5)\n"))
                       .arg(rangeLabelText(a), hexOf(a.offset))
                       .arg(a.length)
                       .arg(f.length)
                       .arg(hexOf(static_cast<std::uint64_t>(map.size)));
        else
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  пересечение: у %1 и %2 общие %3 +%4\n"))
                       .arg(rangeLabelText(a), rangeLabelText(map.ranges[static_cast<std::size_t>(f.second)]),
                            hexOf(f.offset))
                       .arg(f.length);
    }
    // Tells how many flags the capped list lacks: 130 counted with 100 kept prints 30.
    if (map.flagCount > static_cast<std::int64_t>(map.flags.size()))
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageMapText", "  ... и ещё %1\n"))
                   .arg(map.flagCount - static_cast<std::int64_t>(map.flags.size()));
    return out;
}

// Keys, kinds and range labels are fixed English, unlike the text report. Parts a variant does not
// have are omitted as keys, not written as null, so a reader must test for them.
QByteArray imageMapJson(const ImageMap& map)
{
    QJsonObject root;
    root[QStringLiteral("image")] = map.path;
    root[QStringLiteral("size")] = static_cast<qint64>(map.size);
    root[QStringLiteral("directory")] = rangeJson(map.ranges.front());
    QJsonArray fonts;
    for (const FontMap& f : map.fonts) {
        QJsonObject fo;
        fo[QStringLiteral("index")] = f.index;
        fo[QStringLiteral("slot")] = f.slot;
        fo[QStringLiteral("name")] = f.name;
        fo[QStringLiteral("dataSize")] = f.entry.DataSize();
        QJsonArray variants;
        for (const VariantMap& v : f.variants) {
            QJsonObject vo;
            vo[QStringLiteral("number")] = v.number;
            vo[QStringLiteral("kind")] = v.fixed ? QStringLiteral("fixed") : QStringLiteral("proportional");
            vo[QStringLiteral("readable")] = v.readable;
            if (v.fixed)
                vo[QStringLiteral("width")] = v.width;
            vo[QStringLiteral("height")] = v.height;
            vo[QStringLiteral("codes")] = static_cast<qint64>(v.codes);
            vo[QStringLiteral("present")] = static_cast<qint64>(v.present);
            vo[QStringLiteral("used")] = static_cast<qint64>(v.used);
            vo[QStringLiteral("room")] = static_cast<qint64>(v.room);
            vo[QStringLiteral("header")] = rangeJson(map.ranges[static_cast<std::size_t>(v.headerRange)]);
            if (v.tableRange >= 0)
                vo[QStringLiteral("charTable")] = rangeJson(map.ranges[static_cast<std::size_t>(v.tableRange)]);
            if (v.blockRange >= 0)
                vo[QStringLiteral("glyphBlock")] = rangeJson(map.ranges[static_cast<std::size_t>(v.blockRange)]);
            variants.append(vo);
        }
        fo[QStringLiteral("variants")] = variants;
        fonts.append(fo);
    }
    root[QStringLiteral("fonts")] = fonts;
    const StringAreaMap& s = map.strings;
    // The object starts as the area's range and the scan's results are added to it; without a
    // string area the root has no "strings" key.
    if (s.present) {
        QJsonObject so = rangeJson(map.ranges[static_cast<std::size_t>(s.range)]);
        so[QStringLiteral("slots")] = static_cast<qint64>(s.slotCount);
        so[QStringLiteral("textBytes")] = static_cast<qint64>(s.textBytes);
        so[QStringLiteral("slotBytes")] = static_cast<qint64>(s.slotBytes);
        so[QStringLiteral("tableEnd")] = static_cast<qint64>(s.tableEnd);
        so[QStringLiteral("scanned")] = static_cast<qint64>(s.scanned);
        so[QStringLiteral("cut")] = s.cut;
        QJsonArray longest;
        for (const MapString& m : s.longest)
            longest.append(QJsonObject{{QStringLiteral("offset"), m.offset},
                                       {QStringLiteral("len"), m.len},
                                       {QStringLiteral("textBytes"), m.textBytes},
                                       {QStringLiteral("text"), m.text}});
        so[QStringLiteral("longest")] = longest;
        root[QStringLiteral("strings")] = so;
    }
    QJsonArray flags;
    for (const MapFlag& f : map.flags) {
        QJsonObject fo;
        fo[QStringLiteral("kind")] =
            f.kind == MapFlag::Kind::Overlap ? QStringLiteral("overlap") : QStringLiteral("pastEnd");
        // The ranges are named by label, since their indices have no meaning outside the map.
        fo[QStringLiteral("first")] = map.ranges[static_cast<std::size_t>(f.first)].label;
        if (f.second >= 0)
            fo[QStringLiteral("second")] = map.ranges[static_cast<std::size_t>(f.second)].label;
        fo[QStringLiteral("offset")] = static_cast<qint64>(f.offset);
        fo[QStringLiteral("length")] = static_cast<qint64>(f.length);
        flags.append(fo);
    }
    root[QStringLiteral("flags")] = flags;
    // Can be larger than the length of the flags array, which is capped.
    root[QStringLiteral("flagCount")] = static_cast<qint64>(map.flagCount);
    // Compact output has no line breaks of its own, so the added one makes the document exactly
    // one line.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace orvane
