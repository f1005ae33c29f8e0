// The font directory scan and both glyph readers on arbitrary image bytes, the
// directory standing at offset 0 of the image. Every valid slot's variants are
// read the way "Прочесть" reads them (header, character table, block, all taken
// from the image with the bytes it lacks reading as zero), through the pure row
// builders and, for the first variant, through the file-reading functions that
// fill the character list.
#include "fonts/FontDirectory.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/ListReading.h"
#include "fonts/StoredPicture.h"
#include "fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <unistd.h>

using namespace orvane;

namespace {

// What the readers see at an offset of the image: zero-filled past its end.
QByteArray rangeOf(const QByteArray& image, std::uint64_t offset, std::uint64_t size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    const auto total = static_cast<std::uint64_t>(image.size());
    if (offset < total) {
        const std::uint64_t n = std::min(size, total - offset);
        std::copy_n(image.constData() + offset, n, out.data());
    }
    return out;
}

QString imagePath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/orvane-fuzz-image-%1.bin").arg(getpid());
    return path;
}

bool samePicture(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (isInk(a.pixel(x, y)) != isInk(b.pixel(x, y)))
                return false;
    return true;
}

void checkRows(const std::vector<CharRecord>& rows, const GlyphTableHeader& h, Bytes table, Bytes block)
{
    FUZZ_CHECK(rows.size() == h.CharCount());
    const int height = h.Height();
    for (std::size_t c = 0; c < rows.size(); ++c) {
        const CharRecord& r = rows[c];
        FUZZ_CHECK(r.Index == static_cast<std::int32_t>(c));
        FUZZ_CHECK(r.CharHeight == height);
        FUZZ_CHECK(r.Fixed == h.isFixed());
        if (h.isFixed()) {
            FUZZ_CHECK(r.CharWidth == h.Width());
            FUZZ_CHECK(r.CharPresent == 1);
            FUZZ_CHECK(r.Offset == static_cast<std::int32_t>(c * GlyphBytes(h.Width(), height)));
        } else {
            const CharTableEntry e = CharTableEntry::fromBytes(table, 4 * c);
            FUZZ_CHECK(r.CharWidth == e.Width && r.Offset == e.Offset && r.CharPresent == e.Present);
        }
    }
    // The first and the last picture decode to the glyph's bytes, as far as the
    // block holds them.
    for (std::size_t c : {std::size_t{0}, rows.size() - 1}) {
        const CharRecord& r = rows[c];
        const QImage stored = pictureOf(r);
        const QImage expected = UnpackGlyph(GlyphSlice(block, static_cast<std::size_t>(r.Offset), r.CharWidth, height),
                                            r.CharWidth, height);
        FUZZ_CHECK(samePicture(stored, expected));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image = fuzz::wholeInput(data, size);
    const QByteArray directory = rangeOf(image, 0, kFontDirectoryBytes);
    const std::vector<FoundFont> fonts = ScanFontDirectory(bytesOf(directory));
    FUZZ_CHECK(fonts.size() <= 20);

    bool fileRead = false;
    int variantsRead = 0;
    for (const FoundFont& font : fonts) {
        FUZZ_CHECK(IsValidFontSlot(Bytes(font.entry.raw)));
        for (int n : VariantNumbers(font.entry)) {
            FUZZ_CHECK(n >= 0 && n < 5 && font.entry.VariantOffset(n) != 0);
            if (++variantsRead > 2)
                return 0;
            QByteArray headerBytes = rangeOf(image, font.entry.VariantOffset(n), 20);
            // A list of tens of thousands of rows takes seconds under the
            // sanitizers; such counts are brought into 0..2047, except the
            // largest, 0xFFFF, whose count no longer fits 16 bits, and which is
            // kept for glyphs of at most 16 x 16 pixels.
            const int lastCode =
                static_cast<std::uint8_t>(headerBytes[8]) | (static_cast<std::uint8_t>(headerBytes[9]) << 8);
            const bool fixedWidth = headerBytes.mid(12, 4) == QByteArray(4, '\0');
            const bool smallGlyphs = static_cast<std::uint8_t>(headerBytes[4]) <= 16 &&
                                     (!fixedWidth || static_cast<std::uint8_t>(headerBytes[3]) <= 16);
            const bool keepFull = lastCode == 0xFFFF && smallGlyphs;
            if (!keepFull && lastCode >= 2048) {
                headerBytes[8] = static_cast<char>(lastCode & 0xFF);
                headerBytes[9] = static_cast<char>((lastCode >> 8) & 0x07);
            }
            const GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(headerBytes));
            if (header.BitmapOffset() == 0 || font.entry.Mark1() == 0)
                continue;
            FontEntry entry = font.entry;
            QByteArray table;
            if (!header.isFixed()) {
                table = rangeOf(image, header.CharTableOffset(), 4ull * header.CharCount());
                entry.setDataSize(ProportionalBlockSize(bytesOf(table), header.CharCount(), header.Height()));
            } else if (entry.DataSize() == 0) {
                continue;
            }
            const QByteArray block = rangeOf(image, header.BitmapOffset(), entry.DataSize());
            const std::vector<CharRecord> rows = header.isFixed()
                                                     ? FixedGlyphRows(header, bytesOf(block))
                                                     : ProportionalGlyphRows(header, bytesOf(table), bytesOf(block));
            checkRows(rows, header, bytesOf(table), bytesOf(block));

            // The file path repeats the same decoding through the list; it is
            // taken for small variants only, so that a 65,536-code variant
            // (which the builders above still go through) does not slow every
            // run down.
            if (!fileRead && rows.size() <= 4096) {
                // The same variant through the image file and the character list.
                fileRead = true;
                if (std::FILE* f = std::fopen(imagePath().toLocal8Bit().constData(), "wb")) {
                    std::fwrite(data, 1, size, f);
                    std::fclose(f);
                }
                FirmwareImage file(imagePath());
                FUZZ_CHECK(file.open().ok());
                CharacterList list;
                FontEntry dirEntry = font.entry;
                FontEntry loadedEntry;
                GlyphTableHeader loadedHeader;
                const std::int32_t result =
                    header.isFixed() ? ReadFixedGlyphs(dirEntry, header, file, list, loadedEntry, loadedHeader)
                                     : ReadProportionalGlyphs(dirEntry, header, file, list, loadedEntry, loadedHeader);
                FUZZ_CHECK(result == ReadFilled);
                FUZZ_CHECK(list.recordCount() == static_cast<int>(rows.size()));
                FUZZ_CHECK(loadedEntry.DataSize() == entry.DataSize());
                FUZZ_CHECK(sameRecord(list.records().front(), rows.front()));
                FUZZ_CHECK(sameRecord(list.records().back(), rows.back()));
            }
        }
    }
    return 0;
}
