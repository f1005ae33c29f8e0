/*
 * Compares two firmware images and tells the differences by meaning where it can: fonts, variants,
 * glyphs and string slots first, raw byte ranges after. diffImages() maps both images, pairs fonts
 * by name, compares paired variants and the string area, then streams both files through
 * compareBytes(), which is given the ranges already told by meaning to step over. Everything
 * gathers in one ImageDiff, whose sizes must be set before the string and byte passes because both
 * read them. imageDiffText() and imageDiffJson() print that result, and changedGlyphSheet() goes
 * back to the files to draw one variant's changed glyphs. Lists are capped while their counters go
 * on, so a report can say how much it left out.
 */
#include "survey/ImageDiff.h"

#include "fonts/FontDirectory.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "image/FirmwareImage.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include <QCoreApplication>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace orvane {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 18; // two of them stay in a core's L2 cache

// Only the digits are upper-cased, since the prefix is joined on afterwards: 255 gives 0xFF.
QString hexOf(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// The report in the UI's language: the windows show the Russian, the tool
// (under its English translator) the words it has always printed.
QString tx(const char* source) { return QCoreApplication::translate("orvane::ImageDiffText", source); }

// One variant's glyphs as stored: what a read needs of it, without pictures.
struct VariantGlyphs {
    // Selects how the three accessors below work. A fixed variant has one width and evenly spaced
    // glyphs; otherwise each code has a 4-byte record in `table`: presence, width, then a
    // little-endian 16-bit offset into `block`.
    bool fixed = true;
    int width = 0; // fixed
    int height = 0;
    std::uint32_t codes = 0;
    // Four bytes per code, left empty for a fixed variant. The accessors index it without a check,
    // so c must be below `codes` and the table must have been read whole; diffImages() drops
    // variants whose table runs past the end of the image before it compares them.
    QByteArray table;
    // The packed bitmaps. It may be shorter than the offsets reach; readers take the absent bytes
    // as zero.
    QByteArray block;

    int widthOf(std::uint32_t c) const { return fixed ? width : static_cast<std::uint8_t>(table[4 * c + 1]); }
    int presentOf(std::uint32_t c) const { return fixed ? 1 : static_cast<std::uint8_t>(table[4 * c]); }
    std::size_t offsetOf(std::uint32_t c) const
    {
        // With a fixed variant whose glyphs take 16 bytes, code 3 begins at 48. A proportional
        // offset is read from bytes 2 and 3 of the record, so code 3 has it at table bytes 14 and
        // 15 and it cannot exceed 65535.
        return fixed ? std::size_t{c} * GlyphBytes(width, height) : readLe16(bytesOf(table), std::size_t{c} * 4 + 2);
    }
    // The glyph's bytes, zero where the block ends early.
    QByteArray glyph(std::uint32_t c) const
    {
        const int w = widthOf(c);
        // Sized for the whole glyph and zero-filled before the copy, so the caller gets the full
        // length even from a short slice. The copy has no bound of its own: it relies on the slice
        // being no longer than this.
        QByteArray out(static_cast<qsizetype>(GlyphBytes(w, height)), '\0');
        const Bytes slice = GlyphSlice(bytesOf(block), offsetOf(c), w, height);
        std::copy(slice.begin(), slice.end(), out.begin());
        // Bits of the padding rows carry nothing.
        if (height % 8 != 0 && w > 0) {
            // The last w bytes hold the rows left over after the full groups of eight, in their
            // low bits. Height 12 leaves 12 % 8 = 4 rows, so the mask is 0x0F.
            const auto mask = static_cast<char>((1u << (height % 8)) - 1);
            for (qsizetype i = out.size() - w; i < out.size(); ++i)
                out[i] = static_cast<char>(out[i] & mask);
        }
        return out;
    }
};

VariantGlyphs loadGlyphs(FirmwareImage& file, const FontMap& font, const VariantMap& v)
{
    // Reads the raw bytes once, so that comparing or drawing glyphs afterwards needs no further
    // access to the image.
    VariantGlyphs g;
    g.fixed = v.fixed;
    g.width = v.width;
    g.height = v.height;
    g.codes = v.codes;
    if (!v.fixed)
        g.table = file.peek(v.header.CharTableOffset(), std::uint64_t{v.codes} * 4).bytes;
    // A bitmap offset of 0 means there is nothing to read: the block stays empty and each glyph
    // comes out as zeros.
    if (v.header.BitmapOffset() != 0)
        g.block = file.peek(v.header.BitmapOffset(), v.blockSize).bytes;
    (void)font;
    return g;
}

// Fonts of B matched to those of A by name, the n-th of a name to the n-th.
std::vector<int> matchFonts(const ImageMap& a, const ImageMap& b)
{
    // The result is indexed by A's fonts and holds positions in b.fonts, -1 for a font without a
    // partner. If A has a name twice and B once, the first gets the match and the second stays at
    // -1.
    std::vector<int> match(a.fonts.size(), -1);
    std::vector<bool> taken(b.fonts.size(), false);
    for (std::size_t i = 0; i < a.fonts.size(); ++i)
        for (std::size_t j = 0; j < b.fonts.size(); ++j)
            if (!taken[j] && a.fonts[i].name == b.fonts[j].name) {
                match[i] = static_cast<int>(j);
                // A font of B is given away once; without the mark, two fonts of A with one name
                // would both be compared with the same font of B.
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
    // Both sides must share w and h, as one size and one mask serve for both. The offsets may
    // differ, since each side looks up its own.
    const std::size_t size = GlyphBytes(w, h);
    const Bytes sa = GlyphSlice(bytesOf(a.block), a.offsetOf(c), w, h);
    const Bytes sb = GlyphSlice(bytesOf(b.block), b.offsetOf(c), w, h);
    // Start of the last w bytes, the only ones that can contain padding bits.
    const std::size_t lastBand = size - static_cast<std::size_t>(w);
    const auto mask = static_cast<std::uint8_t>(h % 8 ? (1u << (h % 8)) - 1 : 0xFF);
    // compareVariant() passes the length of the full bands as `from` when hashes have already
    // settled them, and 0 when the whole glyph must be looked at.
    for (std::size_t i = from; i < size; ++i) {
        const std::uint8_t x = i < sa.size() ? sa[i] : 0;
        const std::uint8_t y = i < sb.size() ? sb[i] : 0;
        // With h = 12 the mask is 0x0F: a difference of 0xF0 in the last band is padding and is
        // passed over, while the same difference in an earlier band counts.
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
    // A table offset ends at 65535 and a table width at 255; 32 bytes per column allow for 256
    // rows. Offsets of a fixed variant are multiplied out and not bound to 16 bits, so callers ask
    // fits() first.
    static constexpr std::size_t kReach = 65536 + 255 * 32 + 1;

    // prefix_[i] is the hash of the first i bytes and power_[i] is kBase to the power i, hence one
    // element more than kReach. The cost is the same for a short block as for a long one, which is
    // why compareVariant() builds these only on demand.
    explicit BlockHash(const QByteArray& block) : prefix_(kReach + 1, 0), power_(kReach + 1, 1)
    {
        for (std::size_t i = 0; i < kReach; ++i) {
            const auto byte = static_cast<std::uint8_t>(
                i < static_cast<std::size_t>(block.size()) ? block[static_cast<qsizetype>(i)] : 0);
            // A byte enters as its value plus 1, so a zero byte also alters the hash. The product
            // is already below kPrime and at most 256 is added, so the sum cannot overflow and one
            // subtraction in mod() reduces it.
            prefix_[i + 1] = mod(mul(prefix_[i], kBase) + byte + 1);
            power_[i + 1] = mul(power_[i], kBase);
        }
    }
    // The hash of [from, from + length); both within kReach.
    std::uint64_t of(std::size_t from, std::size_t length) const
    {
        // Takes the part before `from` out of the longer prefix. For from = 1, length = 1 the
        // prefix of two bytes is p1 * kBase + b + 1, and subtracting p1 * kBase leaves b + 1.
        // Adding kPrime first keeps the unsigned subtraction from wrapping.
        return mod(prefix_[from + length] + kPrime - mul(prefix_[from], power_[length]));
    }
    // `from` is tested first, so kReach - from cannot wrap below zero.
    static bool fits(std::size_t from, std::size_t length) { return from <= kReach && length <= kReach - from; }

private:
    static constexpr std::uint64_t kBase = 1000003;
    // Subtracts at most once, so x must be below 2 * kPrime; the callers in this class keep to
    // that.
    static std::uint64_t mod(std::uint64_t x) { return x >= kPrime ? x - kPrime : x; }
    static std::uint64_t mul(std::uint64_t a, std::uint64_t b)
    {
        // Two factors below 2^61 need up to 122 bits. Since 2^61 leaves remainder 1 modulo kPrime,
        // the bits above the 61st can simply be added to the low ones, and the sum stays below 2 *
        // kPrime as mod() requires.
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        const std::uint64_t lo = static_cast<std::uint64_t>(p & kPrime), hi = static_cast<std::uint64_t>(p >> 61);
        return mod(lo + hi);
    }
    std::vector<std::uint64_t> prefix_, power_;
};

// Compares code by code. The font and variant names in the result are those of this call, so a
// caller that reuses the result for another pair must overwrite them.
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
    // Codes are paired by number. With 256 codes in A and 224 in B, 224 are compared, codesOnlyA
    // is 32 and codesOnlyB is 0; at most one of the two can be above zero.
    const std::uint32_t common = std::min(ga.codes, gb.codes);
    d.codesOnlyA = ga.codes - common;
    d.codesOnlyB = gb.codes - common;
    // A changed height makes the pixels incomparable, so later on each common glyph is marked as
    // changed without reading it.
    const bool heightChanged = va.height != vb.height;
    // The same table and block bytes: nothing of the variant changed.
    if (!heightChanged && va.fixed == vb.fixed && va.width == vb.width && ga.codes == gb.codes &&
        ga.table == gb.table && ga.block == gb.block)
        return d;
    // A glyph at the same place on both sides is looked up in the running count
    // of differing block bytes, one that moved by the hashes of both blocks: no
    // glyph costs more than its last band.
    std::optional<BlockHash> hashA, hashB;
    // The longer block sets the length; the shorter one is read as if zeros followed it, in line
    // with sameGlyph() and BlockHash.
    const std::size_t blockBytes = static_cast<std::size_t>(std::max(ga.block.size(), gb.block.size()));
    // differing[i] counts the unequal bytes among the first i, so a stretch is equal exactly when
    // the counts at its two ends are. If only byte 5 differs, differing[5] is 0 and differing[6]
    // is 1: stretch 0..5 is equal, stretch 4..8 is not. The extra element is the end of the last
    // stretch.
    std::vector<std::uint32_t> differing(blockBytes + 1, 0);
    for (std::size_t i = 0; i < blockBytes; ++i) {
        const char x = i < static_cast<std::size_t>(ga.block.size()) ? ga.block[static_cast<qsizetype>(i)] : '\0';
        const char y = i < static_cast<std::size_t>(gb.block.size()) ? gb.block[static_cast<qsizetype>(i)] : '\0';
        differing[i + 1] = differing[i] + (x != y ? 1 : 0);
    }
    // For glyphs that lie at offset o in both blocks and have the same width and height; one
    // offset serves both sides.
    auto differsAt = [&](std::size_t o, int w) {
        const std::size_t size = GlyphBytes(w, va.height);
        // Length of the bytes without padding bits: all of them when the height is a multiple of
        // 8, otherwise all but the last w.
        const std::size_t bands = va.height % 8 ? size - static_cast<std::size_t>(w) : size;
        // Positions past both blocks are pulled back to the end, because there both sides read as
        // zeros and cannot differ.
        const std::size_t from = std::min(o, blockBytes), to = std::min(o + bands, blockBytes);
        if (differing[to] != differing[from])
            return true;
        // Zero when the height is a multiple of 8, but then `bands` equals `size` and the loop
        // below has no turns.
        const auto mask = static_cast<std::uint8_t>((1u << (va.height % 8)) - 1);
        // The running count cannot tell a padding bit from a pixel, so the last band is checked
        // byte by byte under the mask.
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
        // Compared as zero against non-zero: flags 1 and 2 both mean present and make no change,
        // though the raw values are kept in the record.
        ch.presence = (ch.oldPresent != 0) != (ch.newPresent != 0);
        // Different dimensions count as a changed drawing without a look at the pixels; the
        // comparisons below rely on one common width and height.
        if (ch.width || heightChanged) {
            ch.glyph = true;
        } else {
            // A glyph may have moved inside the block without a pixel changing, so unequal offsets
            // alone are not a change.
            const std::size_t oa = ga.offsetOf(c), ob = gb.offsetOf(c);
            if (oa == ob) {
                ch.glyph = differsAt(oa, ch.oldWidth);
            } else {
                const std::size_t size = GlyphBytes(ch.oldWidth, va.height);
                const std::size_t bands = va.height % 8 ? size - static_cast<std::size_t>(ch.oldWidth) : size;
                // Only the full bands go through the hash, so only they have to fit its reach;
                // sameGlyph() does its own bounds for the rest.
                if (BlockHash::fits(oa, bands) && BlockHash::fits(ob, bands)) {
                    // Both hashes are filled together, so testing one is enough. They are then
                    // reused for the remaining codes of this variant.
                    if (!hashA) {
                        hashA.emplace(ga.block);
                        hashB.emplace(gb.block);
                    }
                    // The full bands by their hashes, the last band byte by byte.
                    ch.glyph = hashA->of(oa, bands) != hashB->of(ob, bands) ||
                               !sameGlyph(ga, gb, c, ch.oldWidth, va.height, bands);
                } else {
                    // Out of the hash's reach, so the glyph is compared byte by byte from its
                    // start.
                    ch.glyph = !sameGlyph(ga, gb, c, ch.oldWidth, va.height, 0);
                }
            }
        }
        // At this point an untouched glyph has nothing to tell. A presence flag that changed is
        // enough for a record, even with equal pixels.
        if (!ch.glyph && !ch.width && !ch.presence)
            continue;
        // Counted before the cap is tested, so changeCount stays exact when the list is full.
        ++d.changeCount;
        if (d.changes.size() < kMaxGlyphChanges)
            d.changes.push_back(ch);
    }
    // Codes that one side lacks are changes too, but have no record in `changes`; imageDiffText()
    // allows for them when it works out how many were not listed.
    d.changeCount += d.codesOnlyA + d.codesOnlyB;
    return d;
}

// Compares the slots found in the same address range of both images. An empty or reversed range,
// or strings switched off, leaves the result untouched.
void compareStrings(ImageDiff& diff, const QString& pathA, const QString& pathB, const MapOptions& options)
{
    if (!options.strings || options.stringEnd <= options.stringStart)
        return;
    // The sum is made in 64 bits because start plus the limit may pass 32 bits; the minimum is no
    // larger than stringEnd and fits again.
    const std::uint32_t end =
        std::min<std::uint64_t>(options.stringEnd, std::uint64_t{options.stringStart} + kMaxStringArea);
    FirmwareImage imageA(pathA), imageB(pathB);
    const QByteArray areaA = ReadStringArea(imageA, options.stringStart, end).bytes;
    const QByteArray areaB = ReadStringArea(imageB, options.stringStart, end).bytes;
    // The scan runs with a table that changes nothing, and options.table comes in only where the
    // texts for the report are made. The chosen translation therefore cannot affect which slots
    // count as changed.
    const TranslationTable identity;
    const auto start = static_cast<std::int32_t>(options.stringStart);
    const std::vector<StringSlot> a = ScanStringTable(bytesOf(areaA), start, identity);
    const std::vector<StringSlot> b = ScanStringTable(bytesOf(areaB), start, identity);
    // Slot offsets are relative to the image, the area buffer begins at `start`, so the difference
    // is the position in the buffer.
    auto slotBytes = [&](const QByteArray& area, const StringSlot& s) { return area.mid(s.Offset - start, s.Len); };
    // A negative size counts as 0, so the unsigned comparisons below do not see a huge number.
    const auto sizeOf = [&diff](bool ofA) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(ofA ? diff.sizeA : diff.sizeB, 0));
    };
    const std::uint64_t common = std::min(sizeOf(true), sizeOf(false));
    // Notes the part of the area an image lacks. For an area 0x1000..0x3000 and a size of 0x2000
    // that is 0x2000 with length 0x1000; an image that ends before the area lacks it from its
    // start.
    for (const bool ofA : {true, false})
        if (sizeOf(ofA) < end) {
            const std::uint64_t from = std::max<std::uint64_t>(options.stringStart, sizeOf(ofA));
            diff.pastEnd.push_back({QStringLiteral("string area"), ofA, from, end - from});
        }
    // Both lists run by rising offset: walk them side by side.
    std::size_t i = 0, j = 0;
    // The lower offset goes first, and a slot without a partner at the same offset counts as added
    // or removed. With A at 10, 20 and B at 10, 15, 20, slot 15 is reported as being in B only. At
    // least one index advances in each turn, so the walk ends.
    while (i < a.size() || j < b.size()) {
        StringChange ch;
        bool changed = false;
        // The size tests stand before the element accesses: when b has run out, the loop condition
        // guarantees that a[i] exists, and the next branch relies on the reverse.
        if (j >= b.size() || (i < a.size() && a[i].Offset < b[j].Offset)) {
            ch = {a[i].Offset, a[i].Len, 0, slotText(a[i].Text, options.table), QString()};
            changed = true;
            ++i;
        } else if (i >= a.size() || b[j].Offset < a[i].Offset) {
            ch = {b[j].Offset, 0, b[j].Len, QString(), slotText(b[j].Text, options.table)};
            changed = true;
            ++j;
        } else {
            // Length and raw bytes decide, not the displayed texts, since two different codes may
            // look alike once translated.
            changed = a[i].Len != b[j].Len || slotBytes(areaA, a[i]) != slotBytes(areaB, b[j]);
            ch = {a[i].Offset, a[i].Len, b[j].Len, slotText(a[i].Text, options.table),
                  slotText(b[j].Text, options.table)};
            ++i;
            ++j;
        }
        // A slot that runs past the end of either image is cut there, not
        // changed: the string area's range past the end is said instead.
        const std::uint64_t slotEnd = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ch.offset)) +
                                      static_cast<std::uint32_t>(std::max(ch.oldLen, ch.newLen));
        // With a common size of 0x2000, a slot at 0x1FF0 of length 0x20 ends at 0x2010 and is
        // passed over. The offset went through an unsigned 32-bit type so that a value with the
        // top bit set is not sign-extended.
        if (!changed || slotEnd > common)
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
        // A font without a partner has no glyph comparison, so its blocks are not listed here and
        // their bytes stay in the raw comparison.
        if (match[i] < 0)
            continue;
        const FontMap& fb = b.fonts[static_cast<std::size_t>(match[i])];
        for (const VariantMap& va : a.fonts[i].variants) {
            const VariantMap* vb = b.variant(fb.index, va.number);
            if (!vb)
                continue;
            // Takes the block's place in both images: if the block moved, its old and its new
            // place both hold changed bytes that the glyph comparison has dealt with.
            for (const auto* pair : {&a, &b}) {
                // `pair` points at one of the two maps, and comparing its address picks the
                // variant that belongs to that map. Range indexes are meaningful only within their
                // own map.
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
    // Same start and same limit as in compareStrings(), so the two agree on how much of the area
    // was scanned.
    if (options.strings && options.stringEnd > options.stringStart)
        out.push_back(
            {options.stringStart, std::min<std::uint64_t>(options.stringEnd - options.stringStart, kMaxStringArea)});
    // Explained passes over the list once with a single cursor and needs rising offsets. The same
    // block may be in the list several times, from both images or from variants that share it.
    std::sort(out.begin(), out.end(), [](const ByteRange& x, const ByteRange& y) { return x.offset < y.offset; });
    return out;
}

// A forward-only cursor over sorted ranges. next_ is the first range that begins after the last
// position asked for, and reach_ is the furthest end among the ranges passed. For one range
// 10..20, skip(5) gives 5, nextStart(5) gives 10 and skip(12) gives 20.
class Explained {
public:
    explicit Explained(std::vector<ByteRange> ranges) : ranges_(std::move(ranges)) {}
    // Where the explained bytes starting at `at` end (`at` itself when it is not
    // explained), and where the next explained range begins. `at` only grows
    // between calls.
    std::uint64_t skip(std::uint64_t at)
    {
        advance(at);
        // reach_ may lie behind `at` when the last range passed has already ended; the position
        // itself is then the answer.
        return std::max(at, reach_);
    }
    std::uint64_t nextStart(std::uint64_t at)
    {
        advance(at);
        // With no range left the answer is the largest value, so the caller's minimum with its own
        // end picks that end.
        return next_ < ranges_.size() ? ranges_[next_].offset : UINT64_MAX;
    }

private:
    void advance(std::uint64_t at)
    {
        // next_ does not go back, which makes the whole file cost one pass over the list; this is
        // also why `at` may not decrease.
        while (next_ < ranges_.size() && ranges_[next_].offset <= at) {
            reach_ = std::max(reach_, ranges_[next_].offset + ranges_[next_].length);
            ++next_;
        }
    }
    std::vector<ByteRange> ranges_;
    std::size_t next_ = 0;
    std::uint64_t reach_ = 0;
};

// Collects the changed bytes that were not told by meaning. While `open` is set, `current` is a
// pending range that later runs may still extend, so it is not in the result until flush() is
// called.
struct OtherRanges {
    ImageDiff& diff;
    Explained explained;
    bool open = false;
    ByteRange current;

    void flush()
    {
        if (!open)
            return;
        // The count goes on after the list is full, so the reports can tell how many ranges were
        // dropped.
        ++diff.otherRangeCount;
        if (diff.otherRanges.size() < kMaxOtherRanges)
            diff.otherRanges.push_back(current);
        open = false;
    }
    // The changed bytes [from, to), less the explained ones.
    void add(std::uint64_t from, std::uint64_t to)
    {
        // With one explained range 100..200 and changed bytes 90..210, the first turn adds
        // 90..100, the second skips to 200 and adds 200..210: otherBytes grows by 20, not 120.
        // Calls must come with rising positions, as Explained needs.
        while (from < to) {
            from = explained.skip(from);
            if (from >= to)
                return;
            const std::uint64_t end = std::min(to, explained.nextStart(from));
            // Counts changed bytes alone. A merged range also spans the gap between its runs, so
            // the lengths of the ranges can add up to more than this.
            diff.otherBytes += static_cast<std::int64_t>(end - from);
            if (open && from <= current.offset + current.length + kMergeGap) {
                // Stretches the pending range up to the new end, gap included; its start stays.
                current.length = end - current.offset;
            } else {
                // The pending range must be stored before `current` is overwritten.
                flush();
                current = {from, end - from};
                open = true;
            }
            from = end;
        }
    }
};

// Eight bytes as one word in the host's order, so that byte i of the word is
// the byte at p + i on a little-endian host.
std::uint64_t wordAt(const unsigned char* p)
{
    // Copied rather than read through a cast pointer, because p may have any alignment.
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Elsewhere the lowest set bit would not belong to the first byte in memory, so the word loops are
// left out there and the byte loops do the work with the same result.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The first k in [from, n) where the bytes differ, or n. Equal stretches go at
// memcmp's speed (the whole rest first, then blocks), the block that differs
// a word at a time.
std::size_t firstDifference(const unsigned char* a, const unsigned char* b, std::size_t from, std::size_t n)
{
    // Handles the most frequent case, an equal rest, in one call. It also covers `from` equal to
    // n, which compareBytes() passes when a changed run reaches the end of the chunk.
    if (from >= n || std::memcmp(a + from, b + from, n - from) == 0)
        return n;
    constexpr std::size_t kBlock = 512;
    std::size_t k = from;
    // Stops at the start of the first block with a difference, or where less than a full block is
    // left; the loops below continue from there.
    while (k + kBlock <= n && std::memcmp(a + k, b + k, kBlock) == 0)
        k += kBlock;
    if constexpr (kLittleEndian) {
        // The XOR has a non-zero byte where the inputs differ, and its lowest set bit lies in the
        // first such byte. For x = 0x120000 that is bit 17, and 17 / 8 = 2 gives k + 2.
        for (; k + 8 <= n; k += 8)
            if (const std::uint64_t x = wordAt(a + k) ^ wordAt(b + k))
                return k + static_cast<std::size_t>(std::countr_zero(x) / 8);
    }
    // Takes the last bytes that do not fill a word, or the whole remainder on a host without the
    // word loop.
    while (k < n && a[k] == b[k])
        ++k;
    return k;
}

// The first k in [from, n) where the bytes are equal again, or n: a word is
// passed while none of its bytes is equal (no zero byte in a ^ b).
std::size_t firstSame(const unsigned char* a, const unsigned char* b, std::size_t from, std::size_t n)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    std::size_t k = from;
    if constexpr (kLittleEndian) {
        for (; k + 8 <= n; k += 8) {
            // An equal byte becomes a zero byte here. If the lowest bytes of x are FF, 00, 01, the
            // subtraction borrows through the 00, so both 00 and 01 are flagged; the lowest flag
            // is bit 15, and 15 / 8 = 1 gives the right byte.
            const std::uint64_t x = wordAt(a + k) ^ wordAt(b + k);
            // The lowest byte flagged is the first zero byte (only bytes above
            // a zero one can be flagged wrongly).
            if (const std::uint64_t zero = (x - kOnes) & ~x & kHighs)
                return k + static_cast<std::size_t>(std::countr_zero(zero) / 8);
        }
    }
    // Finishes the stretch shorter than a word, as in firstDifference().
    while (k < n && a[k] != b[k])
        ++k;
    return k;
}

// Run by run in chunks: whether the files are identical, and the changed bytes
// outside the explained ranges. A size difference counts the longer file's tail
// as changed. The two chunk buffers are made once and read into again and again.
bool compareBytes(ImageDiff& diff, ImageStream& fa, ImageStream& fb, Explained explained)
{
    // Starts from the sizes and is only ever lowered to false, also by a changed run that lies in
    // an explained range: identical speaks of the files, not of the report.
    bool identical = diff.sizeA == diff.sizeB;
    // diff.sizeA and diff.sizeB must already be filled in. Reading stops at the shorter file, so
    // each chunk is asked for on both sides.
    const auto common = static_cast<std::uint64_t>(std::min(diff.sizeA, diff.sizeB));
    const auto longest = static_cast<std::uint64_t>(std::max(diff.sizeA, diff.sizeB));
    OtherRanges other{diff, std::move(explained), false, {}};
    std::vector<unsigned char> bufferA(kChunk), bufferB(kChunk);
    unsigned char* pa = bufferA.data();
    unsigned char* pb = bufferB.data();
    for (std::uint64_t at = 0; at < common; at += kChunk) {
        const std::uint64_t want = std::min<std::uint64_t>(kChunk, common - at);
        const std::int64_t gotA = fa.read(at, reinterpret_cast<char*>(pa), want);
        const std::int64_t gotB = fb.read(at, reinterpret_cast<char*>(pb), want);
        // A negative result of a read is treated like zero bytes, and only what both reads
        // delivered is compared.
        const auto n = static_cast<std::size_t>(std::max<std::int64_t>(std::min(gotA, gotB), 0));
        if (n == 0)
            break; // a file shrank under us: the rest counts as the tail
        std::size_t k = firstDifference(pa, pb, 0, n);
        while (k < n) {
            // Byte k is known to differ, so the search for the end of the run starts after it.
            const std::size_t j = firstSame(pa, pb, k + 1, n);
            identical = false;
            // Positions in the chunk become positions in the file. A run cut by the chunk border
            // arrives in two calls; the second begins where the first ended, so add() joins the
            // two when no explained range lies between.
            other.add(at + k, at + j);
            k = firstDifference(pa, pb, j, n);
        }
        if (n < want)
            break;
    }
    // The longer file's tail lies past the end of the other: reported as
    // such by the caller, not as changed bytes.
    if (longest > common)
        identical = false;
    // The last range is still pending in `other` and would be lost without this.
    other.flush();
    return identical;
}

QString streamErrorText(const ImageStream& stream, const QString& path)
{
    // A file that changed during reading has its own wording; other failures take the message of
    // the underlying file status.
    if (stream.status().error == ImageError::Changed)
        return tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "файл изменился, пока его читали"));
    return stream.status().file.message(path).text();
}

// The ranges of a variant that run past the end of its image. A variant with
// any has bytes that are not there: comparing them would report zeros as
// changes, or a header of zeros as a changed kind.
bool pastEndOf(const ImageMap& map, const VariantMap& v, bool isA, std::vector<PastEndRange>& out)
{
    // All three ranges are looked at even after a hit, so each part that is cut gets its own entry
    // in the report.
    bool any = false;
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(map.size, 0));
    for (const int index : {v.headerRange, v.tableRange, v.blockRange}) {
        // A negative index means the variant has no such range, for instance no table.
        if (index < 0 || static_cast<std::size_t>(index) >= map.ranges.size())
            continue;
        const MapRange& r = map.ranges[static_cast<std::size_t>(index)];
        if (!r.pastEnd)
            continue;
        // In an image of 1000 bytes a range 900..1100 is reported as 1000 with length 100, while
        // one that begins at 1200 keeps its own start.
        const std::uint64_t from = std::max(r.offset, size);
        out.push_back({r.label, isA, from, r.end() - from});
        any = true;
    }
    return any;
}

// Stops at the first directory range that is cut; a single one is enough to distrust the list of
// fonts.
bool directoryPastEnd(const ImageMap& map, bool isA, std::vector<PastEndRange>& out)
{
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(map.size, 0));
    for (const MapRange& r : map.ranges)
        if (r.kind == RangeKind::Directory && r.pastEnd) {
            const std::uint64_t from = std::max(r.offset, size);
            out.push_back({r.label, isA, from, r.end() - from});
            return true;
        }
    return false;
}

QString presentText(int p)
{
    return p ? tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "есть"))
             : tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "нет"));
}

// One line per code, with at least two hexadecimal digits: code 10 whose width went from 5 to 6
// begins with 0x0a and names only the width.
QString changeText(const GlyphChange& c)
{
    QStringList what;
    if (c.presence)
        what << QStringLiteral("%1 -> %2").arg(presentText(c.oldPresent), presentText(c.newPresent));
    if (c.width)
        what << tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "ширина %1 -> %2")).arg(c.oldWidth).arg(c.newWidth);
    // A new width sets the glyph flag by itself, so the drawing is named only when the width
    // stayed the same.
    if (c.glyph && !c.width)
        what << tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "рисунок"));
    return QStringLiteral("0x%1 %2").arg(c.code, 2, 16, QLatin1Char('0')).arg(what.join(QStringLiteral(", ")));
}

} // namespace

// Returns nothing when either image cannot be mapped or opened, with the reason in *error if the
// caller gave one. Differences, even ranges cut by the end of a file, do not make it fail.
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
    FirmwareImage imageA(pathA), imageB(pathB);
    ImageStream fa = imageA.stream();
    // The second stream is opened only if the first succeeded, so fa.ok() alone tells which file
    // the message below must name.
    ImageStream fb = fa.ok() ? imageB.stream() : ImageStream();
    if (!fa.ok() || !fb.ok()) {
        if (error) {
            const QString& path = fa.ok() ? pathB : pathA;
            *error = tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "не удалось прочесть %1: %2"))
                         .arg(path, streamErrorText(fa.ok() ? fb : fa, path));
        }
        return std::nullopt;
    }
    ImageDiff diff;
    diff.pathA = pathA;
    diff.pathB = pathB;
    // Set before the comparisons, because compareStrings() and compareBytes() take the sizes from
    // the result.
    diff.sizeA = a->size;
    diff.sizeB = b->size;

    // A font directory cut by the end of its image lists fewer fonts: the
    // other image's fonts are then not "only" there.
    const bool directoryPastA = directoryPastEnd(*a, true, diff.pastEnd);
    const bool directoryPastB = directoryPastEnd(*b, false, diff.pastEnd);
    // Used twice: for the glyph comparison here and for explainedRanges() below, so both speak of
    // the same pairs.
    const std::vector<int> match = matchFonts(*a, *b);
    std::vector<bool> matchedB(b->fonts.size(), false);
    // Keyed by header offset and block size on both sides. It spares a second read and comparison
    // when several fonts or variants share their data.
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>, VariantDiff> compared;
    for (std::size_t i = 0; i < a->fonts.size(); ++i) {
        const FontMap& fa2 = a->fonts[i];
        if (match[i] < 0) {
            if (!directoryPastB)
                diff.fontsOnlyA << fa2.name;
            continue;
        }
        const FontMap& fb2 = b->fonts[static_cast<std::size_t>(match[i])];
        matchedB[static_cast<std::size_t>(match[i])] = true;
        for (const VariantMap& va : fa2.variants) {
            // Looked up by B's own index, as the matched font may stand at another place in B's
            // directory.
            const VariantMap* vb = b->variant(fb2.index, va.number);
            if (!vb) {
                diff.variantsOnlyA << QStringLiteral("%1/%2").arg(fa2.name).arg(va.number);
                continue;
            }
            // Called before the condition below rather than inside its right half: both images
            // must be checked so that the cut ranges of both are listed.
            const bool pastA = pastEndOf(*a, va, true, diff.pastEnd);
            if (pastEndOf(*b, *vb, false, diff.pastEnd) || pastA)
                continue;
            // Variants that point at the same bytes on both sides are compared once.
            const auto key = std::make_tuple(va.headerOffset, vb->headerOffset, va.blockSize, vb->blockSize);
            auto known = compared.find(key);
            if (known == compared.end())
                known = compared
                            .emplace(key, compareVariant(fa2, va, loadGlyphs(imageA, fa2, va), fb2, *vb,
                                                         loadGlyphs(imageB, fb2, *vb)))
                            .first;
            // A copy, because the stored result has the names of the pair that was compared first;
            // the next lines replace them with those of this pair.
            VariantDiff d = known->second;
            d.font = fa2.name;
            d.fontA = fa2.index;
            d.fontB = fb2.index;
            d.number = va.number;
            // Variants without a difference are left out. A changed kind is reported even if no
            // single code changed.
            if (d.changeCount > 0 || d.kindChanged)
                diff.variants.push_back(std::move(d));
        }
        // The loop above went through A's variants, so those that only B has must be found from
        // B's side.
        for (const VariantMap& vb : fb2.variants)
            if (!a->variant(fa2.index, vb.number))
                diff.variantsOnlyB << QStringLiteral("%1/%2").arg(fb2.name).arg(vb.number);
    }
    // Runs after the loop over A, since matchedB is complete only then.
    for (std::size_t j = 0; j < b->fonts.size(); ++j)
        if (!matchedB[j] && !directoryPastA)
            diff.fontsOnlyB << b->fonts[j].name;
    compareStrings(diff, pathA, pathB, options);
    diff.identical = compareBytes(diff, fa, fb, Explained(explainedRanges(*a, *b, match, options)));
    // The tail of the longer file gets an entry with an empty label, by which imageDiffText()
    // chooses its wording. For sizes 1000 and 1200 it is 1000 with length 200, marked as past the
    // end of A.
    if (diff.sizeA != diff.sizeB) {
        const auto common = static_cast<std::uint64_t>(std::min(diff.sizeA, diff.sizeB));
        const auto longest = static_cast<std::uint64_t>(std::max(diff.sizeA, diff.sizeB));
        diff.pastEnd.push_back({QString(), diff.sizeA < diff.sizeB, common, longest - common});
    }
    return diff;
}

// Identical files give one line and nothing else, so ranges past the end are not mentioned then,
// whereas imageDiffJson() writes them in either case.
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
        // The codes found on one side are told in the lines above, so they count as listed. With
        // 300 changes, 250 records and 20 codes only in A, the remainder is 300 - 270 = 30.
        const auto listed = static_cast<std::int64_t>(v.changes.size()) + v.codesOnlyA + v.codesOnlyB;
        if (v.changeCount > listed)
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n")).arg(v.changeCount - listed);
    }
    if (d.stringChangeCount)
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "строки: изменено ячеек: %1\n")).arg(d.stringChangeCount);
    for (const StringChange& s : d.strings) {
        // The offset is made unsigned at 32 bits before it widens; a negative value would
        // otherwise print as sixteen digits.
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  %1 длина %2 -> %3\n"))
                   .arg(hexOf(static_cast<std::uint32_t>(s.offset)))
                   .arg(s.oldLen)
                   .arg(s.newLen);
        // Both texts go in with a single arg() call, so a sequence such as %2 inside the old text
        // is not taken for a placeholder.
        out += QStringLiteral("    - \"%1\"\n    + \"%2\"\n").arg(s.oldText, s.newText);
    }
    if (d.stringChangeCount > static_cast<std::int64_t>(d.strings.size()))
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n"))
                   .arg(d.stringChangeCount - static_cast<std::int64_t>(d.strings.size()));
    for (const PastEndRange& r : d.pastEnd) {
        const QString& path = r.pastEndOfA ? d.pathA : d.pathB;
        const std::int64_t size = r.pastEndOfA ? d.sizeA : d.sizeB;
        // An empty label is the tail that only the longer file has; a named range is one that was
        // left out of the comparison.
        out +=
            r.label.isEmpty()
                ? tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "за концом %1 (%2 байт): %3 +%4, есть только в %5\n"))
                      .arg(path)
                      .arg(size)
                      .arg(hexOf(r.offset))
                      .arg(r.length)
                      .arg(r.pastEndOfA ? d.pathB : d.pathA)
                : tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "за концом %1 (%2 байт): %3 %4 +%5, не сравнивается\n"))
                      .arg(path)
                      .arg(size)
                      .arg(r.label, hexOf(r.offset))
                      .arg(r.length);
    }
    if (d.otherRangeCount) {
        out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "прочие байты: изменено %1 в %2 диапазонах\n"))
                   .arg(d.otherBytes)
                   .arg(d.otherRangeCount);
        // These ranges include the gaps closed by merging, so their lengths need not add up to the
        // number of changed bytes printed above.
        for (const ByteRange& r : d.otherRanges)
            out += QStringLiteral("  %1 +%2\n").arg(hexOf(r.offset)).arg(r.length);
        if (d.otherRangeCount > static_cast<std::int64_t>(d.otherRanges.size()))
            out += tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "  ... и ещё %1\n"))
                       .arg(d.otherRangeCount - static_cast<std::int64_t>(d.otherRanges.size()));
    }
    return out;
}

// Writes the same result for programs. The lists are as capped as in the text, so a reader must
// take totals from the count fields and not from the length of an array.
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
    QJsonArray pastEnd;
    for (const PastEndRange& r : d.pastEnd)
        pastEnd.append(
            QJsonObject{{QStringLiteral("label"), r.label},
                        {QStringLiteral("pastEndOf"), r.pastEndOfA ? QStringLiteral("a") : QStringLiteral("b")},
                        {QStringLiteral("offset"), static_cast<qint64>(r.offset)},
                        {QStringLiteral("length"), static_cast<qint64>(r.length)}});
    root[QStringLiteral("pastEnd")] = pastEnd;
    root[QStringLiteral("stringChangeCount")] = static_cast<qint64>(d.stringChangeCount);
    root[QStringLiteral("strings")] = strings;
    QJsonArray ranges;
    for (const ByteRange& r : d.otherRanges)
        ranges.append(QJsonObject{{QStringLiteral("offset"), static_cast<qint64>(r.offset)},
                                  {QStringLiteral("length"), static_cast<qint64>(r.length)}});
    root[QStringLiteral("otherRangeCount")] = static_cast<qint64>(d.otherRangeCount);
    root[QStringLiteral("otherBytes")] = static_cast<qint64>(d.otherBytes);
    root[QStringLiteral("otherRanges")] = ranges;
    // Compact form has no line breaks of its own, so the whole report is one line closed by the
    // newline.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

// Draws old and new glyph side by side for the changes listed in `variant`, eight cells to a line.
// An empty image means that nothing could be drawn.
QImage changedGlyphSheet(const QString& pathA, const QString& pathB, const MapOptions& options,
                         const VariantDiff& variant, std::int64_t* leftOut)
{
    // Set to the full count first, so the early returns below correctly report that nothing was
    // shown.
    if (leftOut)
        *leftOut = variant.changeCount;
    const std::optional<ImageMap> a = buildImageMap(pathA, options);
    const std::optional<ImageMap> b = buildImageMap(pathB, options);
    if (!a || !b)
        return QImage();
    // The variant is found again by the indexes stored in the diff, so the paths and options must
    // be those the diff was made with.
    const VariantMap* va = a->variant(variant.fontA, variant.number);
    const VariantMap* vb = b->variant(variant.fontB, variant.number);
    if (!va || !vb)
        return QImage();
    // Only listed changes can be drawn. The list may be empty although changeCount is not, when
    // the changes are codes that one side lacks.
    std::size_t count = std::min(variant.changes.size(), kMaxSheetGlyphs);
    if (count == 0)
        return QImage();
    constexpr int kColumns = 8, kLabel = 14, kPad = 6;
    // Starts at 1 so that glyphs of zero width still give a cell of some size.
    int maxW = 1;
    for (std::size_t i = 0; i < count; ++i)
        maxW = std::max({maxW, variant.changes[i].oldWidth, variant.changes[i].newWidth});
    const int h = std::max({va->height, vb->height, 1});
    // A cell of a header's own size may be hundreds of pixels either way:
    // then each pixel is drawn smaller, and the sheet holds fewer glyphs.
    const int scale = std::max(maxW, h) > 64 ? 1 : 3;
    // Room for two glyphs and three pads, and at least 60 pixels. For glyphs of 8 by 16 the scale
    // is 3: the width is 2 * 8 * 3 + 18 = 66 and the height 14 + 48 + 12 = 74.
    const int cellW = std::max(2 * maxW * scale + 3 * kPad, 60);
    const int cellH = kLabel + h * scale + 2 * kPad;
    // Pixels of a whole line of eight cells, computed in 64 bits; in the example above 8 * 66 * 74
    // = 39072.
    const auto cellPixels = static_cast<std::int64_t>(kColumns) * cellW * cellH;
    // How many lines the pixel limit allows, but at least one, so very large glyphs still produce
    // a picture.
    const auto lineBudget = static_cast<std::size_t>(std::max<std::int64_t>(kMaxSheetPixels / cellPixels, 1));
    count = std::min(count, lineBudget * kColumns);
    // Measured against changeCount, so it includes changes dropped from the list and codes found
    // on one side only.
    const std::int64_t notShown = variant.changeCount - static_cast<std::int64_t>(count);
    if (leftOut)
        *leftOut = notShown;
    const int footer = notShown > 0 ? kLabel + kPad : 0;
    // Rounds up: 17 glyphs take (17 + 7) / 8 = 3 lines.
    const int lines = static_cast<int>((count + kColumns - 1) / kColumns);

    FirmwareImage imageA(pathA), imageB(pathB);
    // The font index serves as a position in the list of fonts here, so the two must agree.
    const VariantGlyphs ga = loadGlyphs(imageA, a->fonts[static_cast<std::size_t>(variant.fontA)], *va);
    const VariantGlyphs gb = loadGlyphs(imageB, b->fonts[static_cast<std::size_t>(variant.fontB)], *vb);
    QImage sheet(kColumns * cellW, lines * cellH + footer, QImage::Format_RGB32);
    sheet.fill(0xFFFFFFFFu);
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    // Named, not left to the system's font settings: the same pixels
    // wherever the font is the same.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    p.setFont(font);
    for (std::size_t i = 0; i < count; ++i) {
        const GlyphChange& c = variant.changes[i];
        const int x = static_cast<int>(i % kColumns) * cellW, y = static_cast<int>(i / kColumns) * cellH;
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        // An outline of a one-pixel pen covers one pixel more than the given width and height,
        // hence the - 1 to stay in the cell.
        p.drawRect(x, y, cellW - 1, cellH - 1);
        p.setPen(QColor(0x30, 0x30, 0x60));
        p.drawText(x + 3, y + 11, QStringLiteral("0x%1").arg(c.code, 2, 16, QLatin1Char('0')));
        const auto code = static_cast<std::uint32_t>(c.code);
        // Each side is unpacked with its own width and height, as either may have changed.
        const QImage pics[2] = {
            UnpackGlyph(bytesOf(ga.glyph(code)), ga.widthOf(code), va->height),
            UnpackGlyph(bytesOf(gb.glyph(code)), gb.widthOf(code), vb->height),
        };
        const bool present[2] = {c.oldPresent != 0, c.newPresent != 0};
        for (int side = 0; side < 2; ++side) {
            // The second glyph is placed by the widest glyph, not by the first one's own width, so
            // the new glyphs line up down a column. With maxW 8 and scale 3 the two begin 6 and 36
            // pixels into the cell.
            const int gx = x + kPad + side * (maxW * scale + kPad), gy = y + kLabel + kPad;
            const QImage& pic = pics[side];
            // Grey paper marks a code whose presence flag is zero; its stored pixels are drawn all
            // the same.
            const QColor paper = present[side] ? QColor(0xF4, 0xD8, 0xF4) : QColor(0xE0, 0xE0, 0xE0);
            // The glyph's ink on its paper at one pixel each, then scaled up
            // in one draw.
            QImage inked(pic.size(), QImage::Format_RGB32);
            for (int py = 0; py < pic.height(); ++py) {
                auto* row = reinterpret_cast<QRgb*>(inked.scanLine(py));
                // Black in the unpacked picture is ink and any other colour is paper; the mask
                // leaves alpha out of the test.
                for (int px = 0; px < pic.width(); ++px)
                    row[px] = (pic.pixel(px, py) & 0xFFFFFF) == 0 ? qRgb(0, 0, 0) : paper.rgb();
            }
            p.drawImage(QRect(gx, gy, pic.width() * scale, pic.height() * scale), inked);
        }
    }
    if (notShown > 0) {
        p.setPen(QColor(0x60, 0x30, 0x30));
        // Drawn in the footer strip, which was added to the sheet's height under the same
        // condition.
        p.drawText(3, lines * cellH + kLabel,
                   tx(QT_TRANSLATE_NOOP("orvane::ImageDiffText", "показано %1 из %2 изменённых глифов; пропущено %3"))
                       .arg(count)
                       .arg(variant.changeCount)
                       .arg(notShown));
    }
    return sheet;
}

} // namespace orvane
