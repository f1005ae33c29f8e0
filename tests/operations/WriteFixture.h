#pragma once

#include "fonts/FontImageBuilder.h"

#include <QByteArray>

#include <cstdint>
#include <random>
#include <vector>

// One image with a font for every verdict the font writer can reach, read as
// it lies in the image (every font has variant 0 only):
//   0 "Fits": proportional, height 8, widths 3 4 2 5 from 8 without gaps, the
//     last code kept (T = 14, A = 22);
//   1 "Large": proportional, code 0 absent but 9 wide: T = 19 > A = 18;
//   2 "Overlap": proportional, codes 0-0xFF, only 0xFE (9 wide at 8) and 0xFF
//     (5 wide at 11, kept) present: T = 14 fits A = 16 with 2 to spare, yet
//     0xFE laid from 8 would lie on 0xFF;
//   3 "Fixed": width 5, height 8, codes 0-3 (20 bytes);
//   4 "Zero": fixed, width 0;
//   5 "Flat": fixed, height 0.
// The glyph each case imports through a BDF file (`kImportCode`) is blank in
// the image, so that importing a blank glyph of its width leaves the rows as
// read.
namespace orvane::test {

inline constexpr std::uint32_t kWriteDirectory = 0x100;

enum WriteFont { kFits, kLarge, kOverlap, kFixed, kZero, kFlat };

struct WriteFontLayout {
    const char* name;
    std::uint32_t header;
    HeaderSpec head;
    std::vector<TableSpec> table; // proportional only
    std::uint16_t dataSize;       // fixed only
    int importCode;               // blank in the image
    int importWidth;
};

inline std::vector<TableSpec> overlapTable()
{
    std::vector<TableSpec> t(256, TableSpec{0, 0, 0});
    t[0xFE] = {1, 9, 8};
    t[0xFF] = {1, 5, 11};
    return t;
}

inline const std::vector<WriteFontLayout>& writeFonts()
{
    static const std::vector<WriteFontLayout> fonts{
        {"Fits", 0x600, {0, 8, 3, 0x700, 0x800}, {{1, 3, 8}, {1, 4, 11}, {1, 2, 15}, {1, 5, 17}}, 0, 0, 3},
        {"Large", 0x620, {0, 8, 3, 0x740, 0x880}, {{0, 9, 0}, {1, 3, 8}, {1, 2, 11}, {1, 5, 13}}, 0, 1, 3},
        {"Overlap", 0x640, {0, 8, 0xFF, 0x900, 0xD00}, overlapTable(), 0, 0xFE, 9},
        {"Fixed", 0x660, {5, 8, 3, 0, 0xE00}, {}, 20, 0, 5},
        {"Zero", 0x680, {0, 8, 3, 0, 0xE20}, {}, 20, 0, 5},
        {"Flat", 0x6A0, {5, 0, 3, 0, 0xE40}, {}, 20, 0, 5},
    };
    return fonts;
}

inline QByteArray writeFixtureImage()
{
    std::mt19937 rng(23);
    FontImageBuilder img(0x1000, '\0');
    img.emptyDirectory(kWriteDirectory);
    const auto& fonts = writeFonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const WriteFontLayout& f = fonts[i];
        img.slot(kWriteDirectory, static_cast<int>(i), SlotSpec{f.name, 1, 1, f.dataSize, {f.header, 0, 0, 0, 0}});
        img.header(f.header, f.head);
        QByteArray block(f.head.charTableOffset ? 0x40 : f.dataSize, '\0');
        for (char& b : block)
            b = static_cast<char>(rng() & 0xFF);
        if (f.head.charTableOffset) {
            img.table(f.head.charTableOffset, f.table);
            const TableSpec& blank = f.table[static_cast<std::size_t>(f.importCode)];
            block.replace(blank.offset, f.importWidth, QByteArray(f.importWidth, '\0'));
        } else {
            block.replace(f.importCode * 5, 5, QByteArray(5, '\0'));
        }
        img.put(f.head.bitmapOffset, block);
    }
    return img.bytes();
}

// A BDF file of one blank glyph at `code`, `width` wide, for a cell 8 high.
inline QByteArray blankGlyphBdf(int code, int width)
{
    return "STARTFONT 2.1\nFONT blank\nSIZE 8 75 75\nFONTBOUNDINGBOX 1 1 0 7\nSTARTPROPERTIES 1\nFONT_ASCENT 8\n"
           "ENDPROPERTIES\nCHARS 1\nSTARTCHAR c\nENCODING " +
           QByteArray::number(code) + "\nDWIDTH " + QByteArray::number(width) +
           " 0\nBBX 1 1 0 7\nBITMAP\n00\nENDCHAR\nENDFONT\n";
}

} // namespace orvane::test
