#include "survey/ImageDiff.h"

#include "fonts/FontDirectory.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "image/FirmwareImage.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace orvane {

namespace {

constexpr qint64 kChunk = 1 << 20;

QString hexOf(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// The report in the UI's language: the windows show the Russian, the tool
// (under its English translator) the words it has always printed.
QString tx(const char* source) { return QCoreApplication::translate("orvane::ImageDiffText", source); }

// One variant's glyphs as stored: what a read needs of it, without pictures.
struct VariantGlyphs {
    bool fixed = true;
    int width = 0; // fixed
    int height = 0;
    std::uint32_t codes = 0;
    QByteArray table;
    QByteArray block;

    int widthOf(std::uint32_t c) const { return fixed ? width : static_cast<std::uint8_t>(table[4 * c + 1]); }
    int presentOf(std::uint32_t c) const { return fixed ? 1 : static_cast<std::uint8_t>(table[4 * c]); }
    std::size_t offsetOf(std::uint32_t c) const
    {
        return fixed ? std::size_t{c} * GlyphBytes(width, height) : readLe16(bytesOf(table), std::size_t{c} * 4 + 2);
    }
    // The glyph's bytes, zero where the block ends early.
    QByteArray glyph(std::uint32_t c) const
    {
        const int w = widthOf(c);
        QByteArray out(static_cast<qsizetype>(GlyphBytes(w, height)), '\0');
        const Bytes slice = GlyphSlice(bytesOf(block), offsetOf(c), w, height);
        std::copy(slice.begin(), slice.end(), out.begin());
        // Bits of the padding rows carry nothing.
        if (height % 8 != 0 && w > 0) {
            const auto mask = static_cast<char>((1u << (height % 8)) - 1);
            for (qsizetype i = out.size() - w; i < out.size(); ++i)
                out[i] = static_cast<char>(out[i] & mask);
        }
        return out;
    }
};

VariantGlyphs loadGlyphs(FirmwareImage& file, const FontMap& font, const VariantMap& v)
{
    VariantGlyphs g;
    g.fixed = v.fixed;
    g.width = v.width;
    g.height = v.height;
    g.codes = v.codes;
    if (!v.fixed)
        g.table = file.peek(v.header.CharTableOffset(), std::uint64_t{v.codes} * 4).bytes;
    if (v.header.BitmapOffset() != 0)
        g.block = file.peek(v.header.BitmapOffset(), v.blockSize).bytes;
    (void)font;
    return g;
}

// Fonts of B matched to those of A by name, the n-th of a name to the n-th.
std::vector<int> matchFonts(const ImageMap& a, const ImageMap& b)
{
    std::vector<int> match(a.fonts.size(), -1);
    std::vector<bool> taken(b.fonts.size(), false);
    for (std::size_t i = 0; i < a.fonts.size(); ++i)
        for (std::size_t j = 0; j < b.fonts.size(); ++j)
            if (!taken[j] && a.fonts[i].name == b.fonts[j].name) {
                match[i] = static_cast<int>(j);
                taken[j] = true;
                break;
            }
    return match;
}

// Whether code c has the same pixels in both (same width and height): the bytes
// compared where they lie, padding bits left out, missing bytes as zero.
// Only the bytes from `from` on are looked at.
bool sameGlyph(const VariantGlyphs& a, const VariantGlyphs& b, std::uint32_t c, int w, int h, std::size_t from)
{
    const std::size_t size = GlyphBytes(w, h);
    const Bytes sa = GlyphSlice(bytesOf(a.block), a.offsetOf(c), w, h);
    const Bytes sb = GlyphSlice(bytesOf(b.block), b.offsetOf(c), w, h);
    const std::size_t lastBand = size - static_cast<std::size_t>(w);
    const auto mask = static_cast<std::uint8_t>(h % 8 ? (1u << (h % 8)) - 1 : 0xFF);
    for (std::size_t i = from; i < size; ++i) {
        const std::uint8_t x = i < sa.size() ? sa[i] : 0;
        const std::uint8_t y = i < sb.size() ? sb[i] : 0;
        if (((x ^ y) & (i >= lastBand ? mask : 0xFF)) != 0)
            return false;
    }
    return true;
}

// Prefix hashes of a block, zero-extended past its end as far as any glyph can
// reach, so that any stretch of it is compared with a stretch of another block
// in constant time (modulo the Mersenne prime 2^61 - 1; a false match is about
// as likely as 1 in 2^60).
class BlockHash {
public:
    static constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
    static constexpr std::size_t kReach = 65536 + 255 * 32 + 1;

    explicit BlockHash(const QByteArray& block) : prefix_(kReach + 1, 0), power_(kReach + 1, 1)
    {
        for (std::size_t i = 0; i < kReach; ++i) {
            const auto byte = static_cast<std::uint8_t>(
                i < static_cast<std::size_t>(block.size()) ? block[static_cast<qsizetype>(i)] : 0);
            prefix_[i + 1] = mod(mul(prefix_[i], kBase) + byte + 1);
            power_[i + 1] = mul(power_[i], kBase);
        }
    }
    // The hash of [from, from + length); both within kReach.
    std::uint64_t of(std::size_t from, std::size_t length) const
    {
        return mod(prefix_[from + length] + kPrime - mul(prefix_[from], power_[length]));
    }
    static bool fits(std::size_t from, std::size_t length) { return from <= kReach && length <= kReach - from; }

private:
    static constexpr std::uint64_t kBase = 1000003;
    static std::uint64_t mod(std::uint64_t x) { return x >= kPrime ? x - kPrime : x; }
    static std::uint64_t mul(std::uint64_t a, std::uint64_t b)
    {
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        const std::uint64_t lo = static_cast<std::uint64_t>(p & kPrime), hi = static_cast<std::uint64_t>(p >> 61);
        return mod(lo + hi);
    }
    std::vector<std::uint64_t> prefix_, power_;
};

VariantDiff compareVariant(const FontMap& fa, const VariantMap& va, const VariantGlyphs& ga, const FontMap& fb,
                           const VariantMap& vb, const VariantGlyphs& gb)
{
    VariantDiff d;
    d.font = fa.name;
    d.fontA = fa.index;
    d.fontB = fb.index;
    d.number = va.number;
    d.height = va.height;
    d.kindChanged = va.fixed != vb.fixed;
    const std::uint32_t common = std::min(ga.codes, gb.codes);
    d.codesOnlyA = ga.codes - common;
    d.codesOnlyB = gb.codes - common;
    const bool heightChanged = va.height != vb.height;
    // The same table and block bytes: nothing of the variant changed.
    if (!heightChanged && va.fixed == vb.fixed && va.width == vb.width && ga.codes == gb.codes &&
        ga.table == gb.table && ga.block == gb.block)
        return d;
    // A glyph at the same place on both sides is looked up in the running count
    // of differing block bytes, one that moved by the hashes of both blocks: no
    // glyph costs more than its last band.
    std::optional<BlockHash> hashA, hashB;
    const std::size_t blockBytes = static_cast<std::size_t>(std::max(ga.block.size(), gb.block.size()));
    std::vector<std::uint32_t> differing(blockBytes + 1, 0);
    for (std::size_t i = 0; i < blockBytes; ++i) {
        const char x = i < static_cast<std::size_t>(ga.block.size()) ? ga.block[static_cast<qsizetype>(i)] : '\0';
        const char y = i < static_cast<std::size_t>(gb.block.size()) ? gb.block[static_cast<qsizetype>(i)] : '\0';
        differing[i + 1] = differing[i] + (x != y ? 1 : 0);
    }
    auto differsAt = [&](std::size_t o, int w) {
        const std::size_t size = GlyphBytes(w, va.height);
        const std::size_t bands = va.height % 8 ? size - static_cast<std::size_t>(w) : size;
        const std::size_t from = std::min(o, blockBytes), to = std::min(o + bands, blockBytes);
        if (differing[to] != differing[from])
            return true;
        const auto mask = static_cast<std::uint8_t>((1u << (va.height % 8)) - 1);
        for (std::size_t i = o + bands; i < o + size && i < blockBytes; ++i) {
            const auto x = static_cast<std::uint8_t>(
                i < static_cast<std::size_t>(ga.block.size()) ? ga.block[static_cast<qsizetype>(i)] : 0);
            const auto y = static_cast<std::uint8_t>(
                i < static_cast<std::size_t>(gb.block.size()) ? gb.block[static_cast<qsizetype>(i)] : 0);
            if ((x ^ y) & mask)
                return true;
        }
        return false;
    };
    for (std::uint32_t c = 0; c < common; ++c) {
        GlyphChange ch;
        ch.code = static_cast<int>(c);
        ch.oldWidth = ga.widthOf(c);
        ch.newWidth = gb.widthOf(c);
        ch.oldPresent = ga.presentOf(c);
        ch.newPresent = gb.presentOf(c);
        ch.width = ch.oldWidth != ch.newWidth;
        ch.presence = (ch.oldPresent != 0) != (ch.newPresent != 0);
        if (ch.width || heightChanged) {
            ch.glyph = true;
        } else {
            const std::size_t oa = ga.offsetOf(c), ob = gb.offsetOf(c);
            if (oa == ob) {
                ch.glyph = differsAt(oa, ch.oldWidth);
            } else {
                const std::size_t size = GlyphBytes(ch.oldWidth, va.height);
                const std::size_t bands = va.height % 8 ? size - static_cast<std::size_t>(ch.oldWidth) : size;
                if (BlockHash::fits(oa, bands) && BlockHash::fits(ob, bands)) {
                    if (!hashA) {
                        hashA.emplace(ga.block);
                        hashB.emplace(gb.block);
                    }
                    // The full bands by their hashes, the last band byte by byte.
                    ch.glyph = hashA->of(oa, bands) != hashB->of(ob, bands) ||
                               !sameGlyph(ga, gb, c, ch.oldWidth, va.height, bands);
                } else {
                    ch.glyph = !sameGlyph(ga, gb, c, ch.oldWidth, va.height, 0);
                }
            }
        }
        if (!ch.glyph && !ch.width && !ch.presence)
            continue;
        ++d.changeCount;
        if (d.changes.size() < kMaxGlyphChanges)
            d.changes.push_back(ch);
    }
    d.changeCount += d.codesOnlyA + d.codesOnlyB;
    return d;
}

void compareStrings(ImageDiff& diff, const QString& pathA, const QString& pathB, const MapOptions& options)
{
    if (!options.strings || options.stringEnd <= options.stringStart)
        return;
    const std::uint32_t end =
        std::min<std::uint64_t>(options.stringEnd, std::uint64_t{options.stringStart} + kMaxStringArea);
    FirmwareImage imageA(pathA), imageB(pathB);
    const QByteArray areaA = ReadStringArea(imageA, options.stringStart, end).bytes;
    const QByteArray areaB = ReadStringArea(imageB, options.stringStart, end).bytes;
    const TranslationTable identity;
    const auto start = static_cast<std::int32_t>(options.stringStart);
    const std::vector<StringSlot> a = ScanStringTable(bytesOf(areaA), start, identity);
    const std::vector<StringSlot> b = ScanStringTable(bytesOf(areaB), start, identity);
    auto slotBytes = [&](const QByteArray& area, const StringSlot& s) { return area.mid(s.Offset - start, s.Len); };
    // Both lists run by rising offset: walk them side by side.
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        StringChange ch;
        bool changed = false;
        if (j >= b.size() || (i < a.size() && a[i].Offset < b[j].Offset)) {
            ch = {a[i].Offset, a[i].Len, 0, slotText(a[i].Text, options.table), QString()};
            changed = true;
            ++i;
        } else if (i >= a.size() || b[j].Offset < a[i].Offset) {
            ch = {b[j].Offset, 0, b[j].Len, QString(), slotText(b[j].Text, options.table)};
            changed = true;
            ++j;
        } else {
            changed = a[i].Len != b[j].Len || slotBytes(areaA, a[i]) != slotBytes(areaB, b[j]);
            ch = {a[i].Offset, a[i].Len, b[j].Len, slotText(a[i].Text, options.table),
                  slotText(b[j].Text, options.table)};
            ++i;
            ++j;
        }
        if (!changed)
            continue;
        ++diff.stringChangeCount;
        if (diff.strings.size() < kMaxStringChanges)
            diff.strings.push_back(ch);
    }
}

// The ranges whose changes are told by meaning: the glyph blocks of variants
// both images have, and the scanned string area.
std::vector<ByteRange> explainedRanges(const ImageMap& a, const ImageMap& b, const std::vector<int>& match,
                                       const MapOptions& options)
{
    std::vector<ByteRange> out;
    for (std::size_t i = 0; i < a.fonts.size(); ++i) {
        if (match[i] < 0)
            continue;
        const FontMap& fb = b.fonts[static_cast<std::size_t>(match[i])];
        for (const VariantMap& va : a.fonts[i].variants) {
            const VariantMap* vb = b.variant(fb.index, va.number);
            if (!vb)
                continue;
            for (const auto* pair : {&a, &b}) {
                const VariantMap& v = pair == &a ? va : *vb;
                // Character tables stay out: a table byte that changed is shown
                // as such even where no glyph changed with it.
                for (int r : {v.blockRange})
                    if (r >= 0)
                        out.push_back({pair->ranges[static_cast<std::size_t>(r)].offset,
                                       pair->ranges[static_cast<std::size_t>(r)].length});
            }
        }
    }
    if (options.strings && options.stringEnd > options.stringStart)
        out.push_back(
            {options.stringStart, std::min<std::uint64_t>(options.stringEnd - options.stringStart, kMaxStringArea)});
    std::sort(out.begin(), out.end(), [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
    return out;
}

class Explained {
public:
    explicit Explained(std::vector<ByteRange> ranges) : ranges_(std::move(ranges)) {}
    // Where the explained bytes starting at `at` end (`at` itself when it is not
    // explained), and where the next explained range begins. `at` only grows
    // between calls.
    std::uint64_t skip(std::uint64_t at)
    {
        advance(at);
        return std::max(at, reach_);
    }
    std::uint64_t nextStart(std::uint64_t at)
    {
        advance(at);
        return next_ < ranges_.size() ? ranges_[next_].offset : UINT64_MAX;
    }

private:
    void advance(std::uint64_t at)
    {
        while (next_ < ranges_.size() && ranges_[next_].offset <= at) {
            reach_ = std::max(reach_, ranges_[next_].offset + ranges_[next_].length);
            ++next_;
        }
    }
    std::vector<ByteRange> ranges_;
    std::size_t next_ = 0;
    std::uint64_t reach_ = 0;
};

struct OtherRanges {
    ImageDiff& diff;
    Explained explained;
    bool open = false;
    ByteRange current;

    void flush()
    {
        if (!open)
            return;
        ++diff.otherRangeCount;
        if (diff.otherRanges.size() < kMaxOtherRanges)
            diff.otherRanges.push_back(current);
        open = false;
    }
    // The changed bytes [from, to), less the explained ones.
    void add(std::uint64_t from, std::uint64_t to)
    {
        while (from < to) {
            from = explained.skip(from);
            if (from >= to)
                return;
            const std::uint64_t end = std::min(to, explained.nextStart(from));
            diff.otherBytes += static_cast<std::int64_t>(end - from);
            if (open && from <= current.offset + current.length + kMergeGap) {
                current.length = end - current.offset;
            } else {
                flush();
                current = {from, end - from};
                open = true;
            }
            from = end;
        }
    }
};

// Run by run in chunks: whether the files are identical, and the changed bytes
// outside the explained ranges. A size difference counts the longer file's tail
// as changed.
bool compareBytes(ImageDiff& diff, QFile& fa, QFile& fb, Explained explained)
{
    bool identical = diff.sizeA == diff.sizeB;
    const auto common = static_cast<std::uint64_t>(std::min(diff.sizeA, diff.sizeB));
    const auto longest = static_cast<std::uint64_t>(std::max(diff.sizeA, diff.sizeB));
    OtherRanges other{diff, std::move(explained), false, {}};
    for (std::uint64_t at = 0; at < common; at += kChunk) {
        const QByteArray a = fa.read(kChunk);
        const QByteArray b = fb.read(kChunk);
        const qsizetype n = std::min(a.size(), b.size());
        if (n <= 0)
            break; // a file shrank under us: the rest counts as the tail
        const char* pa = a.constData();
        const char* pb = b.constData();
        qsizetype k = 0;
        while (k < n) {
            k = std::mismatch(pa + k, pa + n, pb + k).first - pa;
            if (k >= n)
                break;
            qsizetype j = k + 1;
            while (j < n && pa[j] != pb[j])
                ++j;
            identical = false;
            other.add(at + static_cast<std::uint64_t>(k), at + static_cast<std::uint64_t>(j));
            k = j;
        }
    }
    if (longest > common) {
        identical = false;
        other.add(common, longest);
    }
    other.flush();
    return identical;
}

QString presentText(int p)
{
    return p ? tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "есть"))
             : tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "нет"));
}

QString changeText(const GlyphChange& c)
{
    QStringList what;
    if (c.presence)
        what << QStringLiteral("%1 -> %2").arg(presentText(c.oldPresent), presentText(c.newPresent));
    if (c.width)
        what << tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "ширина %1 -> %2")).arg(c.oldWidth).arg(c.newWidth);
    if (c.glyph && !c.width)
        what << tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "рисунок"));
    return QStringLiteral("0x%1 %2").arg(c.code, 2, 16, QLatin1Char('0')).arg(what.join(QStringLiteral(", ")));
}

} // namespace

std::optional<ImageDiff> diffImages(const QString& pathA, const QString& pathB, const MapOptions& options,
                                    QString* error)
{
    QString why;
    const std::optional<ImageMap> a = buildImageMap(pathA, options, &why);
    if (!a) {
        if (error)
            *error = tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "не удалось открыть %1: %2")).arg(pathA, why);
        return std::nullopt;
    }
    const std::optional<ImageMap> b = buildImageMap(pathB, options, &why);
    if (!b) {
        if (error)
            *error = tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "не удалось открыть %1: %2")).arg(pathB, why);
        return std::nullopt;
    }
    QFile fa(pathA), fb(pathB);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "не удалось прочесть %1: %2"))
                         .arg(fa.isOpen() ? pathB : pathA, fa.isOpen() ? fb.errorString() : fa.errorString());
        return std::nullopt;
    }
    ImageDiff diff;
    diff.pathA = pathA;
    diff.pathB = pathB;
    diff.sizeA = a->size;
    diff.sizeB = b->size;

    const std::vector<int> match = matchFonts(*a, *b);
    std::vector<bool> matchedB(b->fonts.size(), false);
    FirmwareImage imageA(pathA), imageB(pathB);
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, VariantDiff> compared;
    for (std::size_t i = 0; i < a->fonts.size(); ++i) {
        const FontMap& fa2 = a->fonts[i];
        if (match[i] < 0) {
            diff.fontsOnlyA << fa2.name;
            continue;
        }
        const FontMap& fb2 = b->fonts[static_cast<std::size_t>(match[i])];
        matchedB[static_cast<std::size_t>(match[i])] = true;
        for (const VariantMap& va : fa2.variants) {
            const VariantMap* vb = b->variant(fb2.index, va.number);
            if (!vb) {
                diff.variantsOnlyA << QStringLiteral("%1/%2").arg(fa2.name).arg(va.number);
                continue;
            }
            // Variants that point at the same bytes on both sides are compared once.
            const auto key = std::make_tuple(va.headerOffset, vb->headerOffset, va.blockSize, vb->blockSize);
            auto known = compared.find(key);
            if (known == compared.end())
                known = compared
                            .emplace(key, compareVariant(fa2, va, loadGlyphs(imageA, fa2, va), fb2, *vb,
                                                         loadGlyphs(imageB, fb2, *vb)))
                            .first;
            VariantDiff d = known->second;
            d.font = fa2.name;
            d.fontA = fa2.index;
            d.fontB = fb2.index;
            d.number = va.number;
            if (d.changeCount > 0 || d.kindChanged)
                diff.variants.push_back(std::move(d));
        }
        for (const VariantMap& vb : fb2.variants)
            if (!a->variant(fa2.index, vb.number))
                diff.variantsOnlyB << QStringLiteral("%1/%2").arg(fb2.name).arg(vb.number);
    }
    for (std::size_t j = 0; j < b->fonts.size(); ++j)
        if (!matchedB[j])
            diff.fontsOnlyB << b->fonts[j].name;
    compareStrings(diff, pathA, pathB, options);
    diff.identical = compareBytes(diff, fa, fb, Explained(explainedRanges(*a, *b, match, options)));
    return diff;
}

QString imageDiffText(const ImageDiff& d)
{
    if (d.identical)
        return tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "%1 и %2 совпадают\n")).arg(d.pathA, d.pathB);
    QString out = tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "--- %1 (%2 байт)\n+++ %3 (%4 байт)\n"))
                      .arg(d.pathA)
                      .arg(d.sizeA)
                      .arg(d.pathB)
                      .arg(d.sizeB);
    for (const QString& f : d.fontsOnlyA)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "шрифт \"%1\" есть только в %2\n")).arg(f, d.pathA);
    for (const QString& f : d.fontsOnlyB)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "шрифт \"%1\" есть только в %2\n")).arg(f, d.pathB);
    for (const QString& v : d.variantsOnlyA)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "вариант %1 есть только в %2\n")).arg(v, d.pathA);
    for (const QString& v : d.variantsOnlyB)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "вариант %1 есть только в %2\n")).arg(v, d.pathB);
    for (const VariantDiff& v : d.variants) {
        out +=
            tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "вариант %1/%2: изменено кодов: %3%4\n"))
                .arg(v.font)
                .arg(v.number)
                .arg(v.changeCount)
                .arg(v.kindChanged ? tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText",
                                                          " (в одном файле моноширинный, в другом пропорциональный)"))
                                   : QString());
        for (const GlyphChange& c : v.changes)
            out += QStringLiteral("  ") + changeText(c) + QLatin1Char('\n');
        if (v.codesOnlyA)
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  кодов только в %2: %1\n"))
                       .arg(v.codesOnlyA)
                       .arg(d.pathA);
        if (v.codesOnlyB)
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  кодов только в %2: %1\n"))
                       .arg(v.codesOnlyB)
                       .arg(d.pathB);
        const auto listed = static_cast<std::int64_t>(v.changes.size()) + v.codesOnlyA + v.codesOnlyB;
        if (v.changeCount > listed)
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n")).arg(v.changeCount - listed);
    }
    if (d.stringChangeCount)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "строки: изменено ячеек: %1\n")).arg(d.stringChangeCount);
    for (const StringChange& s : d.strings) {
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  %1 длина %2 -> %3\n"))
                   .arg(hexOf(static_cast<std::uint32_t>(s.offset)))
                   .arg(s.oldLen)
                   .arg(s.newLen);
        out += QStringLiteral("    - \"%1\"\n    + \"%2\"\n").arg(s.oldText, s.newText);
    }
    if (d.stringChangeCount > static_cast<std::int64_t>(d.strings.size()))
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n"))
                   .arg(d.stringChangeCount - static_cast<std::int64_t>(d.strings.size()));
    if (d.otherRangeCount) {
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "прочие байты: изменено %1 в %2 диапазонах\n"))
                   .arg(d.otherBytes)
                   .arg(d.otherRangeCount);
        for (const ByteRange& r : d.otherRanges)
            out += QStringLiteral("  %1 +%2\n").arg(hexOf(r.offset)).arg(r.length);
        if (d.otherRangeCount > static_cast<std::int64_t>(d.otherRanges.size()))
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n"))
                       .arg(d.otherRangeCount - static_cast<std::int64_t>(d.otherRanges.size()));
    }
    return out;
}

QByteArray imageDiffJson(const ImageDiff& d)
{
    QJsonObject root;
    root[QStringLiteral("a")] = d.pathA;
    root[QStringLiteral("b")] = d.pathB;
    root[QStringLiteral("sizeA")] = static_cast<qint64>(d.sizeA);
    root[QStringLiteral("sizeB")] = static_cast<qint64>(d.sizeB);
    root[QStringLiteral("identical")] = d.identical;
    root[QStringLiteral("fontsOnlyA")] = QJsonArray::fromStringList(d.fontsOnlyA);
    root[QStringLiteral("fontsOnlyB")] = QJsonArray::fromStringList(d.fontsOnlyB);
    root[QStringLiteral("variantsOnlyA")] = QJsonArray::fromStringList(d.variantsOnlyA);
    root[QStringLiteral("variantsOnlyB")] = QJsonArray::fromStringList(d.variantsOnlyB);
    QJsonArray variants;
    for (const VariantDiff& v : d.variants) {
        QJsonArray codes;
        for (const GlyphChange& c : v.changes)
            codes.append(QJsonObject{{QStringLiteral("code"), c.code},
                                     {tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "рисунок")), c.glyph},
                                     {QStringLiteral("width"), c.width},
                                     {QStringLiteral("presence"), c.presence},
                                     {QStringLiteral("oldWidth"), c.oldWidth},
                                     {QStringLiteral("newWidth"), c.newWidth},
                                     {QStringLiteral("oldPresent"), c.oldPresent},
                                     {QStringLiteral("newPresent"), c.newPresent}});
        variants.append(QJsonObject{{QStringLiteral("font"), v.font},
                                    {QStringLiteral("variant"), v.number},
                                    {QStringLiteral("changeCount"), static_cast<qint64>(v.changeCount)},
                                    {QStringLiteral("kindChanged"), v.kindChanged},
                                    {QStringLiteral("codesOnlyA"), static_cast<qint64>(v.codesOnlyA)},
                                    {QStringLiteral("codesOnlyB"), static_cast<qint64>(v.codesOnlyB)},
                                    {QStringLiteral("codes"), codes}});
    }
    root[QStringLiteral("variants")] = variants;
    QJsonArray strings;
    for (const StringChange& s : d.strings)
        strings.append(QJsonObject{{QStringLiteral("offset"), s.offset},
                                   {QStringLiteral("oldLen"), s.oldLen},
                                   {QStringLiteral("newLen"), s.newLen},
                                   {QStringLiteral("old"), s.oldText},
                                   {QStringLiteral("new"), s.newText}});
    root[QStringLiteral("stringChangeCount")] = static_cast<qint64>(d.stringChangeCount);
    root[QStringLiteral("strings")] = strings;
    QJsonArray ranges;
    for (const ByteRange& r : d.otherRanges)
        ranges.append(QJsonObject{{QStringLiteral("offset"), static_cast<qint64>(r.offset)},
                                  {QStringLiteral("length"), static_cast<qint64>(r.length)}});
    root[QStringLiteral("otherRangeCount")] = static_cast<qint64>(d.otherRangeCount);
    root[QStringLiteral("otherBytes")] = static_cast<qint64>(d.otherBytes);
    root[QStringLiteral("otherRanges")] = ranges;
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

QImage changedGlyphSheet(const QString& pathA, const QString& pathB, const MapOptions& options,
                         const VariantDiff& variant)
{
    const std::optional<ImageMap> a = buildImageMap(pathA, options);
    const std::optional<ImageMap> b = buildImageMap(pathB, options);
    if (!a || !b)
        return QImage();
    const VariantMap* va = a->variant(variant.fontA, variant.number);
    const VariantMap* vb = b->variant(variant.fontB, variant.number);
    if (!va || !vb)
        return QImage();
    FirmwareImage imageA(pathA), imageB(pathB);
    const VariantGlyphs ga = loadGlyphs(imageA, a->fonts[static_cast<std::size_t>(variant.fontA)], *va);
    const VariantGlyphs gb = loadGlyphs(imageB, b->fonts[static_cast<std::size_t>(variant.fontB)], *vb);
    const std::size_t count = std::min(variant.changes.size(), kMaxSheetGlyphs);
    if (count == 0)
        return QImage();
    constexpr int kScale = 3, kColumns = 8, kLabel = 14, kPad = 6;
    int maxW = 1;
    for (std::size_t i = 0; i < count; ++i)
        maxW = std::max({maxW, variant.changes[i].oldWidth, variant.changes[i].newWidth});
    const int h = std::max({va->height, vb->height, 1});
    const int cellW = std::max(2 * maxW * kScale + 3 * kPad, 60);
    const int cellH = kLabel + h * kScale + 2 * kPad;
    const int lines = static_cast<int>((count + kColumns - 1) / kColumns);
    QImage sheet(kColumns * cellW, lines * cellH, QImage::Format_RGB32);
    sheet.fill(0xFFFFFFFFu);
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    for (std::size_t i = 0; i < count; ++i) {
        const GlyphChange& c = variant.changes[i];
        const int x = static_cast<int>(i % kColumns) * cellW, y = static_cast<int>(i / kColumns) * cellH;
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawRect(x, y, cellW - 1, cellH - 1);
        p.setPen(QColor(0x30, 0x30, 0x60));
        p.drawText(x + 3, y + 11, QStringLiteral("0x%1").arg(c.code, 2, 16, QLatin1Char('0')));
        const auto code = static_cast<std::uint32_t>(c.code);
        const QImage pics[2] = {
            UnpackGlyph(bytesOf(ga.glyph(code)), ga.widthOf(code), va->height),
            UnpackGlyph(bytesOf(gb.glyph(code)), gb.widthOf(code), vb->height),
        };
        const bool present[2] = {c.oldPresent != 0, c.newPresent != 0};
        for (int side = 0; side < 2; ++side) {
            const int gx = x + kPad + side * (maxW * kScale + kPad), gy = y + kLabel + kPad;
            const QImage& pic = pics[side];
            p.fillRect(gx, gy, pic.width() * kScale, pic.height() * kScale,
                       present[side] ? QColor(0xF4, 0xD8, 0xF4) : QColor(0xE0, 0xE0, 0xE0));
            for (int py = 0; py < pic.height(); ++py)
                for (int px = 0; px < pic.width(); ++px)
                    if ((pic.pixel(px, py) & 0xFFFFFF) == 0)
                        p.fillRect(gx + px * kScale, gy + py * kScale, kScale, kScale, Qt::black);
        }
    }
    return sheet;
}

} // namespace orvane
