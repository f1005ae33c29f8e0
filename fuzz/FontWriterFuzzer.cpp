// The font writer's layout on arbitrary directory entries, headers and lists.
// Input: the 52-byte entry, the 20-byte header, then one record per row:
//   present, width (low byte), width (high byte, signed), offset (16 bits),
//   flags (bit 0: the picture is garbage instead of a bitmap; bit 1: the row's
//   code is taken from the next two bytes instead of its position),
//   then the glyph's packed bytes from which its picture is made.
// A layout must refuse, or give a block of the image's size and a table whose
// glyphs lie inside the block and apart from each other; what it packs must
// read back as the pictures it was given.
#include "fonts/FontWriter.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/StoredPicture.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

using namespace orvane;

namespace {

bool sameInk(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (isInk(a.pixel(x, y)) != isInk(b.pixel(x, y)))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const QByteArray entryBytes = in.take(52).leftJustified(52, '\0');
    const QByteArray headerBytes = in.take(20).leftJustified(20, '\0');
    const FontEntry entry = FontEntry::fromBytes(bytesOf(entryBytes));
    const GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(headerBytes));
    const int height = header.Height();
    const std::int64_t bands = (height + 7) / 8;

    std::vector<CharRecord> rows;
    std::vector<QImage> pictures;
    bool plain = true; // every row a real picture at its own code
    // The pictures' pixels are bounded so that one input cannot take gigabytes.
    std::int64_t pixels = 0;
    while (in.remaining() >= 6 && rows.size() < 600 && pixels < 100'000) {
        CharRecord r;
        r.Index = static_cast<std::int32_t>(rows.size());
        r.CharPresent = in.u8();
        const std::uint8_t lo = in.u8();
        const auto hi = static_cast<std::int8_t>(in.u8());
        r.CharWidth = hi * 256 + lo;
        r.Offset = in.u16();
        const std::uint8_t flags = in.u8();
        r.CharHeight = height;
        r.Fixed = header.isFixed();
        if (flags & 2) {
            r.Index = static_cast<std::int16_t>(in.u16());
            plain = false;
        }
        const int w = header.isFixed() ? header.Width() : std::clamp(r.CharWidth, 0, 300);
        pixels += static_cast<std::int64_t>(w) * height + 1;
        QImage picture;
        if (flags & 1) {
            r.Data = in.take(in.u8());
            plain = false;
        } else {
            const QByteArray glyph = in.take(GlyphBytes(w, height));
            picture = UnpackGlyph(bytesOf(glyph), w, height);
            r.Data = pictureToStored(picture);
        }
        rows.push_back(std::move(r));
        pictures.push_back(picture);
    }

    const FontLayout layout = layoutFont(entry, header, rows);
    // The check the size meter asks reaches the write's verdict, and packs nothing.
    const FontLayout checked = checkFontLayout(entry, header, rows);
    FUZZ_CHECK(checked.status == layout.status && checked.code == layout.code);
    FUZZ_CHECK(checked.total == layout.total && checked.available == layout.available);
    FUZZ_CHECK(checked.patches().empty() && checked.block.isEmpty());
    if (!layout.ok()) {
        FUZZ_CHECK(layout.patches().empty());
        FUZZ_CHECK(!layout.uiMessage().isEmpty());
        return 0;
    }
    FUZZ_CHECK(entry.Mark1() != 0 && header.BitmapOffset() != 0);
    FUZZ_CHECK(layout.block.size() == layout.dataSize);
    for (const CharRecord& r : rows)
        FUZZ_CHECK(r.Index >= 0 && r.Index <= header.LastCode());
    const std::vector<Patch> patches = layout.patches();

    if (header.isFixed()) {
        FUZZ_CHECK(layout.dataSize == entry.DataSize());
        FUZZ_CHECK(patches.size() == 1 && patches[0].offset == header.BitmapOffset());
        if (plain) {
            // Glyph c lies at c x GlyphBytes(W, H), where the reader looks for it.
            const std::size_t glyphSize = GlyphBytes(header.Width(), height);
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].CharPresent != 0 && rows[i].CharWidth != 0)
                    FUZZ_CHECK(
                        sameInk(UnpackGlyph(GlyphSlice(bytesOf(layout.block), i * glyphSize, header.Width(), height),
                                            header.Width(), height),
                                pictures[i]));
        }
        return 0;
    }

    FUZZ_CHECK(layout.dataSize == entry.DataSize());
    FUZZ_CHECK(layout.charTable.size() == 4 * static_cast<qsizetype>(header.CharCount()));
    FUZZ_CHECK(patches.size() == 2 && patches[0].offset == header.CharTableOffset() &&
               patches[1].offset == header.BitmapOffset());

    // Every glyph the table names lies inside the block, and no two share a byte.
    const Bytes table = bytesOf(layout.charTable);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    for (std::uint32_t c = 0; c < header.CharCount(); ++c) {
        const CharTableEntry e = CharTableEntry::fromBytes(table, 4 * c);
        if (e.Present == 0) {
            FUZZ_CHECK(e.Width == 0 && e.Offset == 0);
            continue;
        }
        FUZZ_CHECK(e.Present == 1 && e.Width > 0);
        const std::int64_t length = e.Width * bands;
        FUZZ_CHECK(e.Offset + length <= layout.dataSize);
        if (length > 0)
            spans.emplace_back(e.Offset, e.Offset + length);
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        FUZZ_CHECK(spans[i - 1].second <= spans[i].first);

    // What was packed reads back as the pictures given.
    // (Glyph by glyph as the reader takes them, without building the rows of
    // codes the input has none for.)
    if (plain) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CharTableEntry e = CharTableEntry::fromBytes(table, 4 * i);
            if (rows[i].CharPresent == 0 || rows[i].CharWidth == 0) {
                FUZZ_CHECK(e.Present == 0);
                continue;
            }
            FUZZ_CHECK(e.Width == rows[i].CharWidth);
            const QImage back =
                UnpackGlyph(GlyphSlice(bytesOf(layout.block), e.Offset, e.Width, height), e.Width, height);
            FUZZ_CHECK(sameInk(back, pictures[i]));
        }
    }
    return 0;
}
