// Writes the starting corpus of every fuzz target: small, valid (or nearly
// valid) files of each input format, so the fuzzers begin from inputs that get
// past the first checks instead of having to discover the magic bytes.
//
//   orvane_fuzz_seeds OUTDIR   ->  OUTDIR/<target>/<seed>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Stores the low 16 bits of `v` with the low byte first, so 96 becomes 60 00 in hex. It overwrites
// in place, so `b` must already reach past `at + 1`.
void put16(QByteArray& b, int at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// The 32-bit counterpart, also low byte first: 0x227670 is stored as 70 76 22 00.
void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool writeSeed(const QString& root, const QString& target, const QString& name, const QByteArray& bytes)
{
    // The result of mkpath is not looked at, because a directory that could not be made shows up
    // as a failed open just below.
    QDir().mkpath(root + '/' + target);
    QFile f(root + '/' + target + '/' + name);
    // Truncate makes a rerun replace an older seed instead of leaving its tail behind. A short
    // write counts as a failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

// A firmware image with the font directory at offset 0: one font with a
// fixed-width variant (6 x 8, codes 0-15) and a proportional one (height 12,
// codes 0-7, glyphs from block offset 8), and one invalid slot.
QByteArray fontImage()
{
    // Every later step overwrites bytes at fixed positions, so the size is set here once: headers
    // at 0x500 and 0x520, the fixed-width block at 0x600, the character table at 0x700 and the
    // proportional block at 0x800. Each replace puts in as many bytes as it takes out; a different
    // length would shift everything behind it.
    QByteArray img(0x900, '\0');
    const QByteArray name = "SmallFont";
    img.replace(0, name.size(), name);
    img[21] = 1;            // Mark1
    img[22] = 1;            // Mark2
    // Sixteen glyphs of 6 bytes each, since a height of 8 needs one band of one byte per column:
    // 96 bytes.
    put16(img, 24, 16 * 6); // DataSize of the fixed-width variant
    put32(img, 32, 0x500);  // variant 0
    put32(img, 36, 0x520);  // variant 1
    // Slot 1: a name byte outside the printable range makes it invalid.
    img.replace(52, 4, QByteArray("Bad\x01", 4));
    img[52 + 21] = 1;
    img[52 + 22] = 1;

    // Fixed-width header.
    QByteArray h(20, '\0');
    // Bytes 12 to 15, the character table offset, stay zero, and that is what marks this header as
    // fixed-width.
    h[3] = 6;
    h[4] = 8;
    // The header holds the last code, not the count, so 15 means 16 characters.
    put16(h, 8, 15);
    put32(h, 16, 0x600);
    img.replace(0x500, 20, h);
    for (int i = 0; i < 16 * 6; ++i)
        img[0x600 + i] = static_cast<char>((i * 37) & 0xFF);

    // Proportional header: character table at 0x700, block at 0x800.
    QByteArray p(20, '\0');
    p[4] = 12;
    put16(p, 8, 7);
    put32(p, 12, 0x700);
    put32(p, 16, 0x800);
    img.replace(0x520, 20, p);
    // Glyphs are laid end to end, two bytes per column because a height of 12 needs two bands.
    // Widths 1, 2, 3, 4, 5, 1, 2, 3 put them at offsets 8, 10, 14, 20, 28, 38, 40 and 44, and the
    // last one ends at 50.
    int offset = 8;
    for (int c = 0; c < 8; ++c) {
        const int width = 1 + c % 5;
        // Code 3 is marked absent but keeps its width, offset and bytes, so the table also has an
        // entry whose glyph is present only in the block.
        img[0x700 + 4 * c] = static_cast<char>(c == 3 ? 0 : 1);
        img[0x700 + 4 * c + 1] = static_cast<char>(width);
        put16(img, 0x700 + 4 * c + 2, static_cast<unsigned>(offset));
        for (int i = 0; i < width * 2; ++i)
            img[0x800 + offset + i] = static_cast<char>(0x81 ^ (i * 11));
        offset += width * 2;
    }
    return img;
}

// Builds a 12-byte header with the kind at byte 4 and the number of entries at byte 6, then the
// entries back to back. Entry lengths are not checked against `kind`; the callers below pair kind
// 1 with four-byte entries and kind 0 with six-byte ones.
QByteArray translationTable(int kind, const std::vector<std::vector<std::uint8_t>>& entries)
{
    QByteArray t(12, '\0');
    t.replace(0, 4, "TMBK");
    t[4] = static_cast<char>(kind);
    put16(t, 6, static_cast<unsigned>(entries.size()));
    for (const auto& e : entries)
        for (std::uint8_t b : e)
            t.append(static_cast<char>(b));
    return t;
}

QByteArray imageBytes(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    // The format has to be named, as a buffer has no file name whose suffix could tell it.
    image.save(&buf, format);
    return out;
}

QImage glyphPicture(int w, int h, QImage::Format format)
{
    // Drawn in RGB32 and converted only at the end, because setPixel on an indexed or mono image
    // expects a colour table index, not a colour.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 3 == 0)
                img.setPixel(x, y, qRgb(0, 0, 0));
    return img.convertToFormat(format);
}

// Builds one record line. The count byte covers address, data and checksum, so address and data
// together may take at most 254 bytes. `addressBytes` must suit `type`, which is not checked here.
QByteArray srecLine(const char* type, int addressBytes, std::uint32_t address, const QByteArray& data)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(addressBytes + data.size() + 1));
    // The address goes high byte first, unlike the numbers put16 and put32 store.
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.append(static_cast<char>((address >> (8 * i)) & 0xFF));
    bytes.append(data);
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<std::uint8_t>(c);
    // The checksum is the ones' complement of the low byte of the sum over count, address and
    // data, so it is appended after summing. For S5 with address 3 and no data the sum is 03 + 00
    // + 03 = 06, which gives F9 and the line S5030003F9.
    bytes.append(static_cast<char>(0xFF - (sum & 0xFF)));
    return QByteArray(type) + bytes.toHex().toUpper() + "\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // `&=` does not short-circuit, so after one failed seed the remaining ones are still written
    // and only the exit status tells of the failure.
    bool ok = true;

    // Settings file.
    ok &= writeSeed(root, "profile_ini", "defaults",
                    "[init]\r\nTranslationTable=.\\RussianUPLowerS100.tra\r\nFontFirmwareBin=.\\S10XEVL1.BIN\r\n"
                    "StringFirmwareBin=.\\S10XEVL1.BIN\r\nGapTop=0\r\nGapLeft=0\r\nGapRight=0\r\n");
    // Mixes number notations, a repeated key, a repeated section, a section name with other case
    // and spaces, bytes above 0x7F and a last line without a line end.
    ok &= writeSeed(root, "profile_ini", "numbers",
                    "; comment\n[other]\nGapTop=9\n[ Init ]\n gaptop = 0x10 \nGapLeft=$FFFFFFFF\nGapRight=-7\n"
                    "GapRight=abc\nFontFirmwareBin=\xCF\xF0\xEE\xF8\xE8\xE2\xEA\xE0.bin\n[init]\nGapTop=3");

    // Font image (the directory at offset 0).
    const QByteArray image = fontImage();
    ok &= writeSeed(root, "font_directory", "two-variants", image);
    // 1040 bytes are 20 slots of 52. Both variant offsets now point past the end, where the fuzzer
    // reads zeros, so their headers have a zero bitmap offset and are skipped.
    ok &= writeSeed(root, "font_directory", "directory-only", image.left(1040));

    // Translation tables.
    ok &= writeSeed(root, "translation_table", "four-byte",
                    translationTable(1, {{0x80, 0, 0xC0, 0}, {0x81, 0, 0xC1, 0}, {0x41, 0, 0x41, 0}}));
    // The first two entries share 0xC0 and differ in the fifth byte, 1 against 4.
    ok &= writeSeed(
        root, "translation_table", "six-byte",
        translationTable(
            0,
            {{0x80, 0, 0xC0, 0, 1, 0}, {0x81, 0, 0xC0, 0, 4, 0}, {0x82, 0, 0xC2, 0, 2, 0}, {0x00, 0, 0x20, 0, 0, 0}}));
    ok &= writeSeed(root, "translation_table", "empty", translationTable(1, {}));

    // String areas, after the string fuzzer's prefix: start offset, a few
    // translation entries (phone, desktop, direction).
    auto stringSeed = [](std::uint32_t start, const QByteArray& entries, const QByteArray& area) {
        QByteArray b(4, '\0');
        put32(b, 0, start);
        // The count is in entries of three bytes: 9 bytes of entries store a 3.
        b.append(static_cast<char>(entries.size() / 3));
        return b + entries + area;
    };
    // These areas contain zero bytes, so their lengths are given explicitly; without one the
    // literal would end at its first zero.
    ok &= writeSeed(root, "string_table", "two-strings",
                    stringSeed(0x227670, {}, QByteArray("AB\0\0C\0 \0\0\0tail", 14)));
    ok &= writeSeed(root, "string_table", "leading-zeros",
                    stringSeed(0x227670, QByteArray("\x80\xC0\x01\x81\xC0\x04\x00\x20\x01", 9),
                               QByteArray("\0\0\0\x80\x81\xED\xFE\0 \0\0More\0\0", 17)));
    ok &= writeSeed(root, "string_table", "end-mark-first", stringSeed(0, {}, QByteArray(" \0\0\0\0X\0", 7)));
    // The area starts 8 bytes below 0x80000000, so the second string begins at 0x7FFFFFFC and its
    // fifth letter already lies past the signed 32-bit range. The length 15 takes in the literal's
    // own terminating zero.
    ok &= writeSeed(root, "string_table", "near-offset-limit",
                    stringSeed(0x7FFFFFF8, {}, QByteArray("abc\0defghijk\0\0", 15)));

    // Pictures, in the depths users' files come in, after the picture fuzzer's
    // prefix: the row's height, the fixed-width flag and the variant's width.
    auto pictureSeed = [](int height, bool fixed, int width, const QByteArray& file) {
        QByteArray b;
        // One byte each, in the order the picture fuzzer takes them; a value above 255 would lose
        // its high bits.
        b.append(static_cast<char>(height));
        b.append(static_cast<char>(fixed ? 1 : 0));
        b.append(static_cast<char>(width));
        return b + file;
    };
    // The picture is 6 wide for a variant of width 4, so this seed exceeds the width limit.
    ok &= writeSeed(root, "picture_import", "rgb32.bmp",
                    pictureSeed(8, true, 4, imageBytes(glyphPicture(6, 8, QImage::Format_RGB32), "BMP")));
    ok &= writeSeed(root, "picture_import", "mono.bmp",
                    pictureSeed(16, false, 0, imageBytes(glyphPicture(9, 12, QImage::Format_Mono), "BMP")));
    // Here the height is exceeded: 16 pixels for a row of 12.
    ok &= writeSeed(root, "picture_import", "indexed.bmp",
                    pictureSeed(12, false, 0, imageBytes(glyphPicture(5, 16, QImage::Format_Indexed8), "BMP")));
    ok &= writeSeed(root, "picture_import", "argb.png",
                    pictureSeed(10, true, 8, imageBytes(glyphPicture(7, 10, QImage::Format_ARGB32), "PNG")));

    // The font writer's input: directory entry, header, then per row present,
    // width (2 bytes), offset, flags and the glyph's bytes; here the two
    // variants of the image above as they were read.
    auto writerSeed = [&image](int headerAt, bool proportional) {
        QByteArray entry = image.mid(0, 52);
        const QByteArray header = image.mid(headerAt, 20);
        const int height = static_cast<std::uint8_t>(header[4]);
        const int bands = (height + 7) / 8;
        const int count = (static_cast<std::uint8_t>(header[8]) | (static_cast<std::uint8_t>(header[9]) << 8)) + 1;
        const int table = proportional ? 0x700 : 0;
        const int bitmap = 0x800 - (proportional ? 0 : 0x200);
        QByteArray rows;
        int end = 0;
        for (int c = 0; c < count; ++c) {
            const int width = proportional ? static_cast<std::uint8_t>(image[table + 4 * c + 1])
                                           : static_cast<std::uint8_t>(header[3]);
            const int offset = proportional ? (static_cast<std::uint8_t>(image[table + 4 * c + 2]) |
                                               (static_cast<std::uint8_t>(image[table + 4 * c + 3]) << 8))
                                            : c * width * bands;
            // For the proportional variant this arrives at 50, the end of the last glyph (44 + 3 x
            // 2).
            end = std::max(end, offset + width * bands);
            rows.append(proportional ? image[table + 4 * c] : char(1));
            rows.append(static_cast<char>(width));
            rows.append('\0');
            rows.append(static_cast<char>(offset & 0xFF));
            rows.append(static_cast<char>(offset >> 8));
            // Flags of zero mean a real picture at the row's own position, which keeps the
            // fuzzer's read-back comparison switched on.
            rows.append('\0');
            // Absent characters carry their bytes too, since the fuzzer takes a glyph's bytes
            // whatever the present byte says; leaving them out would misalign every later row.
            rows.append(image.mid(bitmap + offset, width * bands));
        }
        // The copied entry still holds the fixed-width size of 96, so it is replaced in the copy
        // once the loop has found the end.
        if (proportional)
            put16(entry, 24, static_cast<unsigned>(end)); // the size the reader computes
        return entry + header + rows;
    };
    ok &= writeSeed(root, "font_writer", "fixed", writerSeed(0x500, false));
    ok &= writeSeed(root, "font_writer", "proportional", writerSeed(0x520, true));

    // Interchange formats of the command-line tool.
    ok &= writeSeed(root, "bdf", "two-glyphs.bdf",
                    "STARTFONT 2.1\nFONT -orvane-small-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
                    "SIZE 8 75 75\nFONTBOUNDINGBOX 6 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
                    "ENDPROPERTIES\nCHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 6 8 0 0\n"
                    "BITMAP\n30\n48\n84\n84\nFC\n84\n84\n00\nENDCHAR\nSTARTCHAR space\nENCODING 32\nDWIDTH 3 0\n"
                    "BBX 1 1 0 0\nBITMAP\n00\nENDCHAR\nENDFONT\n");
    // Has no properties, a code of -1 and a box with negative offsets. Rows 10 pixels wide take
    // two bytes each, so FFC0 is a full row.
    ok &= writeSeed(root, "bdf", "no-ascent.bdf",
                    "STARTFONT 2.1\nFONT x\nSIZE 12 75 75\nFONTBOUNDINGBOX 10 12 -1 -3\nCHARS 1\nSTARTCHAR u\n"
                    "ENCODING -1\nDWIDTH 10 0\nBBX 10 12 -1 -3\nBITMAP\nFFC0\n8040\n8040\n8040\n8040\n8040\n"
                    "8040\n8040\n8040\n8040\n8040\nFFC0\nENDCHAR\nENDFONT\n");
    // The last entry's source starts with an empty string and continues on further lines. Its
    // context keeps it distinct from the header entry.
    ok &= writeSeed(root, "po", "strings.po",
                    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "#. max 3 bytes\nmsgctxt \"0x227670\"\nmsgid \"AB\"\nmsgstr \"\xD0\x90\xD0\x91\"\n\n"
                    "#. max 1 bytes\nmsgctxt \"0x227674\"\nmsgid \"C\"\nmsgstr \"\"\n\n"
                    "msgctxt \"0x227676\"\nmsgid \"\"\n\"Line\\n\"\n\"two \\\"q\\\" \\t\\\\\"\nmsgstr \"x\"\n");
    ok &= writeSeed(root, "csv", "strings.csv",
                    "offset,max bytes,text,translation\r\n0x227670,3,AB,\xD0\x90\xD0\x91\r\n"
                    "0x227674,1,C,\r\n0x227676,20,\"Line\nwith \"\"quotes\"\", comma\",\"x\"\r\n");
    QByteArray srec = srecLine("S0", 2, 0, "By Tembrook");
    srec += srecLine("S3", 4, 0x227670, QByteArray("AB\0\0C\0", 6));
    srec +=
        srecLine("S1", 2, 0x1F8, QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 16));
    srec += srecLine("S2", 3, 0x10000, "xyz");
    // S5 carries the number of data records before it in its address field: the S3, S1 and S2
    // lines make 3.
    srec += srecLine("S5", 2, 3, {});
    // Written out with its checksum: 05 + A0 + 02 = A7, whose complement is 58.
    srec += "S705A002000058\r\n";
    ok &= writeSeed(root, "srecord", "mixed.s3", srec);

    return ok ? 0 : 1;
}
