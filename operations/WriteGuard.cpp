/*
 * Holds the byte ranges a write would cover against the ranges found in the image's map, and the
 * names of output files against those of inputs. The font and string checks each list what they
 * would write, map the image as it is now, mark the map ranges that are the writer's own, and hand
 * all three to checkRanges. That routine gathers the overlaps before it words one refusal, so the
 * user sees them together. guardFontWrite compares the file names first and maps the image only
 * when they pass. Nothing is kept between calls.
 */
#include "operations/WriteGuard.h"

#include "base/FileIdentity.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvane::ops {

namespace {

// The lookup context at run time. The QT_TRANSLATE_NOOP literals below repeat it because lupdate
// reads the source text; if the two differed, the lookup would miss and the Russian source text
// would be shown in every language.
constexpr const char* kContext = "orvane::ops::WriteGuard";

// A refusal lists every overlap after the first, up to this many lines.
constexpr qsizetype kMaxOverlapLines = 20;

QString translated(const char* source) { return QCoreApplication::translate(kContext, source); }

// The block being written, as the first words of the refusal.
QString writtenSubject(RangeKind kind)
{
    // The default stands for the glyph block. A new kind of written block needs its own case here
    // and in writtenObject, or the refusal calls it a glyph block.
    switch (kind) {
    case RangeKind::CharTable:
        return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "Новая таблица символов"));
    case RangeKind::StringArea: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "Новый блок строк"));
    default: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "Новый блок глифов"));
    }
}

// The same block as what another one covers.
QString writtenObject(RangeKind kind)
{
    // These need strings of their own because Russian puts the object into the accusative: «Новая
    // таблица» covers, but «новую таблицу» is covered.
    switch (kind) {
    case RangeKind::CharTable:
        return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "новую таблицу символов"));
    case RangeKind::StringArea: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "новый блок строк"));
    default: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "новый блок глифов"));
    }
}

// A range of the map as what a written block covers.
QString mapObject(const ImageMap& map, const MapRange& r)
{
    // A range that belongs to no listed font gets an empty name instead of an index outside
    // map.fonts.
    const QString font = r.font >= 0 && static_cast<std::size_t>(r.font) < map.fonts.size()
                             ? map.fonts[static_cast<std::size_t>(r.font)].name
                             : QString();
    switch (r.kind) {
    case RangeKind::Directory: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "каталог шрифтов"));
    case RangeKind::StringArea: return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "область строк"));
    case RangeKind::Header:
        return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "заголовок варианта %1 шрифта «%2»"))
            .arg(r.variant)
            .arg(font);
    case RangeKind::CharTable:
        return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "таблицу символов варианта %1 шрифта «%2»"))
            .arg(r.variant)
            .arg(font);
    case RangeKind::GlyphBlock:
        return translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "блок глифов варианта %1 шрифта «%2»"))
            .arg(r.variant)
            .arg(font);
    }
    return QString();
}

// Both ranges are kept whole, with their words already chosen; overlapMessage works out the shared
// part again from them.
struct Overlap {
    QString subject;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    QString object;
    std::uint64_t otherOffset = 0;
    std::uint64_t otherLength = 0;
};

// Ranges are half-open, so neighbours that only touch share nothing, and neither does an empty
// range. With 0x20 bytes at 0x100 and 0x40 bytes at 0x110, `from` is 0x110 and `to` is 0x120: 16
// bytes shared. Had the second begun at 0x120, both would be 0x120 and the answer false.
bool shared(std::uint64_t a, std::uint64_t aLength, std::uint64_t b, std::uint64_t bLength, std::uint64_t& from,
            std::uint64_t& to)
{
    from = std::max(a, b);
    to = std::min(a + aLength, b + bLength);
    return from < to;
}

Message overlapMessage(const Overlap& o)
{
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    // The result can be dropped: checkRanges makes an Overlap only after this same test succeeded,
    // so `to - from` below is above zero.
    shared(o.offset, o.length, o.otherOffset, o.otherLength, from, to);
    return Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::WriteGuard",
                                               "%1 по смещению %2 (%3 байт) перекрывает %4 по смещению %5 (%6 "
                                               "байт): общие %7 байт с %8. Ничего не записано."))
        .arg(o.subject)
        .hexArg(o.offset)
        .arg(static_cast<qint64>(o.length))
        .arg(o.object)
        .hexArg(o.otherOffset)
        .arg(static_cast<qint64>(o.otherLength))
        .arg(static_cast<qint64>(to - from))
        .hexArg(from);
}

// `owned[i]`: the map's range i is the writer's own to cover.
Outcome checkRanges(const ImageMap& map, const std::vector<bool>& owned, const std::vector<WrittenRange>& written)
{
    std::vector<Overlap> found;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const WrittenRange& w = written[i];
        // Starting at i + 1 compares each pair of written blocks once and no block with itself.
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            const WrittenRange& v = written[j];
            if (shared(w.offset, w.length, v.offset, v.length, from, to))
                found.push_back(
                    {writtenSubject(w.kind), w.offset, w.length, writtenObject(v.kind), v.offset, v.length});
        }
        for (std::size_t r = 0; r < map.ranges.size(); ++r) {
            const MapRange& m = map.ranges[r];
            if (!owned[r] && shared(w.offset, w.length, m.offset, m.length, from, to))
                found.push_back({writtenSubject(w.kind), w.offset, w.length, mapObject(map, m), m.offset, m.length});
        }
    }
    if (found.empty())
        return Outcome();
    QStringList lines;
    // Starts at 1 because the first overlap becomes the refusal's main message. With 25 found,
    // that one leads, 20 follow as lines, and the tail counts the other 4; with 21 there is no
    // tail.
    for (std::size_t k = 1; k < found.size() && lines.size() < kMaxOverlapLines; ++k)
        lines.append(overlapMessage(found[k]).text());
    if (found.size() > static_cast<std::size_t>(kMaxOverlapLines) + 1)
        lines.append(translated(QT_TRANSLATE_NOOP("orvane::ops::WriteGuard", "и ещё %1"))
                         .arg(found.size() - 1 - static_cast<std::size_t>(kMaxOverlapLines)));
    return Outcome::refusedWith(overlapMessage(found.front()), lines);
}

// The string area enters the map only when the caller wants it guarded and `areas` says the image
// has one.
MapOptions mapOptionsOf(const GuardedAreas& areas, bool strings)
{
    MapOptions options;
    options.directoryOffset = areas.directoryOffset;
    options.strings = strings && areas.strings;
    options.stringStart = areas.stringStart;
    options.stringEnd = areas.stringEnd;
    return options;
}

} // namespace

Outcome checkOutputsAreNotInputs(const QStringList& outputs, const QStringList& inputs)
{
    if (const std::optional<OutputIsInput> match = outputAmongInputs(outputs, inputs))
        return Outcome::refusedWith(outputIsInputMessage(*match));
    return Outcome();
}

// A layout that did not go through, or an image not open, comes back as done: there is nothing to
// compare, and the caller has to deal with both cases itself.
Outcome checkFontBlocks(FirmwareImage& image, const GuardedAreas& areas, std::uint32_t headerOffset,
                        const FontLayout& layout)
{
    // An image never opened knows nothing read: the delivery refuses it.
    if (!layout.ok() || !image.isOpen())
        return Outcome();
    std::vector<WrittenRange> written;
    // A fixed-width variant has no character table, so its glyph block is the only range to check.
    if (!layout.fixed)
        written.push_back(
            {RangeKind::CharTable, layout.charTableOffset, static_cast<std::uint64_t>(layout.charTable.size())});
    written.push_back({RangeKind::GlyphBlock, layout.bitmapOffset, static_cast<std::uint64_t>(layout.block.size())});

    const ImageMap map = mapImageRanges(image, mapOptionsOf(areas, true));
    // The variant's table and block are replaced by the write; a second
    // variant number with the same header is the same variant. Its header
    // stays and must not be covered.
    std::vector<bool> owned(map.ranges.size(), false);
    // Matching goes by header offset, not by variant number. A negative range index is skipped,
    // since it points at no entry of map.ranges.
    for (const FontMap& font : map.fonts)
        for (const VariantMap& v : font.variants)
            if (v.headerOffset == headerOffset)
                for (const int r : {v.tableRange, v.blockRange})
                    if (r >= 0)
                        owned[static_cast<std::size_t>(r)] = true;
    return checkRanges(map, owned, written);
}

Outcome checkStringBlock(FirmwareImage& image, const GuardedAreas& areas, std::uint64_t offset, std::uint64_t length)
{
    if (!image.isOpen())
        return Outcome();
    const ImageMap map = mapImageRanges(image, mapOptionsOf(areas, false));
    // Nothing is marked as owned: the string area is left out of this map by the `false` above, so
    // the ranges that remain are all foreign to the string writer.
    const std::vector<bool> owned(map.ranges.size(), false);
    return checkRanges(map, owned, {{RangeKind::StringArea, offset, length}});
}

Outcome guardFontWrite(FirmwareImage& image, const FontLayout& layout, const FontWriteGuard& check)
{
    // A copy, so that the image's own path can join the inputs without changing the caller's list.
    QStringList inputs = check.inputs;
    inputs.prepend(image.path());
    if (Outcome same = checkOutputsAreNotInputs({check.sRecordPath}, inputs); !same.done())
        return same;
    return checkFontBlocks(image, check.areas, check.headerOffset, layout);
}

} // namespace orvane::ops
