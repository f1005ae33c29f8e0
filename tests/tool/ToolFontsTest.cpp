/*
 * Runs the font commands (fonts, export-font, import-font and verify) as separate processes on
 * small images built in memory, and checks exit codes, messages and the bytes left on disk.
 * fontFixture() makes a random but repeatable font with a fixed and a proportional variant;
 * realFontImage() makes blank cells that installed fonts are imported into. Most import tests go
 * through a BDF file and compare the image's hash before and after, since an unchanged font must
 * give back identical bytes and a refused import must write nothing. Where other font programs are
 * installed, they read or rewrite the exports as an independent check.
 */
#include "fonts/FontImageBuilder.h"
#include "interchange/Bdf.h"
#include "interchange/FontFile.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include "base/ByteOrder.h"
#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace orvane;
using namespace orvane::test;

namespace {

// Offsets in the test image. The areas must not overlap: the fixed block holds 128 * 12 = 0x600
// bytes and ends at 0xE00, and the proportional table holds 96 * 4 = 0x180 bytes and ends at
// 0x1180, which leaves a gap of 0x80 before its block.
constexpr std::uint32_t kDirectory = 0x100;
constexpr std::uint32_t kFixedHeader = 0x600, kFixedBlock = 0x800;
constexpr std::uint32_t kPropHeader = 0x620, kPropTable = 0x1000, kPropBlock = 0x1200;
// A glyph is stored in bands of 8 rows with one byte per column, so 6 x 10 takes two bands, 12
// bytes.
constexpr int kFixedW = 6, kFixedH = 10, kFixedCount = 128;
constexpr int kPropH = 12, kPropCount = 96;

// An image with font "Fix" in slot 2 (fixed variant 0, 6 x 10, codes 0-7F;
// proportional variant 2, height 12, codes 0-5F) and font "Other" in slot 5.
// The proportional glyphs lie from block offset 8 in code order without gaps,
// the largest offset on the last code, absent characters 0,0,0, and padding
// bits clear: the layout the font writer produces, so a read-then-write gives
// the same bytes.
struct FontFixture {
    // The image together with what was put in it, so that tests can derive expected widths,
    // offsets and sizes instead of repeating them.
    QByteArray image;
    std::vector<TableSpec> table;
    int propBlockSize = 0;
    int presentProportional = 0;
};

// Builds the image in memory. The order of the calls to byte() and rng() is part of the result:
// changing it changes the glyphs, and with them the hashes pinned in
// ImportsWriteTheSameFilesAsBefore.
FontFixture fontFixture()
{
    // A constant seed gives the same sequence on every run, as the standard fixes this generator's
    // output.
    std::mt19937 rng(7);
    auto byte = [&rng] { return static_cast<char>(rng() & 0xFF); };
    FontFixture f;
    FontImageBuilder b(0x2000, '\xFF');
    b.emptyDirectory(kDirectory);

    QByteArray fixed;
    // Writes the upper band of a glyph first, rows 0 to 7 with the top row in bit 0, and then the
    // lower band.
    for (int c = 0; c < kFixedCount; ++c) {
        for (int x = 0; x < kFixedW; ++x)
            fixed += byte();
        for (int x = 0; x < kFixedW; ++x)
            fixed += static_cast<char>(byte() & 0x03); // rows 8 and 9; bits 2-7 are padding
    }
    // The values are width, height, last code, character table and bitmap block. A fixed variant
    // has no table, and the proportional header below has width 0.
    b.header(kFixedHeader, {kFixedW, kFixedH, kFixedCount - 1, 0, kFixedBlock});
    b.put(kFixedBlock, fixed);

    // Eight bytes precede the first glyph, so character offsets start at 8 rather than 0.
    QByteArray prop(8, '\0');
    for (int c = 0; c < kPropCount; ++c) {
        // Codes 3, 10, 17 and so on up to 94 are absent, 14 in number, which leaves 82 glyphs. The
        // last code must stay present because its offset and width mark the end of the block.
        if (c % 7 == 3 && c != kPropCount - 1) {
            f.table.push_back({0, 0, 0});
            continue;
        }
        // Widths run from 1 to 9 columns.
        const int w = 1 + static_cast<int>(rng() % 9);
        // The offset is the block's length so far and must be taken before the glyph's bytes are
        // added.
        f.table.push_back({1, static_cast<std::uint8_t>(w), static_cast<std::uint16_t>(prop.size())});
        for (int x = 0; x < w; ++x)
            prop += byte();
        // The lower band holds rows 8 to 11 in bits 0 to 3; the mask clears the padding above
        // them.
        for (int x = 0; x < w; ++x)
            prop += static_cast<char>(byte() & 0x0F);
        ++f.presentProportional;
    }
    f.propBlockSize = static_cast<int>(prop.size());
    b.header(kPropHeader, {0, kPropH, kPropCount - 1, kPropTable, kPropBlock});
    b.table(kPropTable, f.table);
    b.put(kPropBlock, prop);

    // The last list gives the header offset of each of the five variants, 0 where there is none.
    // That is why Fix has variants 0 and 2.
    b.slot(kDirectory, 2,
           {"Fix", 1, 1, static_cast<std::uint16_t>(fixed.size()), {kFixedHeader, 0, kPropHeader, 0, 0}});
    // A data size of 0 makes this font listable but not readable, which RefusedImportsWriteNothing
    // relies on. Its one header stands in the fifth place, so its variant number is 4.
    b.slot(kDirectory, 5, {"Other", 1, 1, 0, {0, 0, 0, 0, kFixedHeader}});
    // The control character in the name makes the entry invalid; the listing test expects two
    // fonts, not three.
    b.slot(kDirectory, 7, {"Bad\x01", 1, 1, 0, {kFixedHeader, 0, 0, 0, 0}});
    f.image = b.bytes();
    return f;
}

// Yields "0x100", the directory's place as the --offset option takes it.
QString dirOffset() { return QStringLiteral("0x%1").arg(kDirectory, 0, 16); }

// Gives every test its own folder and image file. Imports change the image in place, so sharing
// one between tests would make them depend on their order.
class ToolFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = fontFixture();
        image = writeFile(dir, QStringLiteral("img.bin"), fixture.image);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Exports one variant and returns the file's bytes; the file stays in the folder under the
    // given name for later steps. A warning on stderr counts as a failure too, so this suits fonts
    // whose glyphs can all be exported.
    QByteArray exportFont(const QString& font, const QString& variant, const QString& name)
    {
        const ProcessResult r = runTool({QStringLiteral("export-font"), image, font, variant, QStringLiteral("-o"),
                                         path(name), QStringLiteral("--offset"), dirOffset()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return readFile(path(name));
    }

    QTemporaryDir dir;
    FontFixture fixture;
    QString image;
};

// Fonts carry two numbers: index counts the valid fonts from 0, slot is the place in the
// directory. Fix is index 0 in slot 2.
TEST_F(ToolFonts, JsonListsEveryValidFontWithItsVariants)
{
    const ProcessResult r =
        runTool({QStringLiteral("fonts"), image, QStringLiteral("--offset"), dirOffset(), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonArray fonts = doc.object().value(QStringLiteral("fonts")).toArray();
    ASSERT_EQ(fonts.size(), 2);
    const QJsonObject fix = fonts[0].toObject();
    EXPECT_EQ(fix.value(QStringLiteral("index")).toInt(), 0);
    EXPECT_EQ(fix.value(QStringLiteral("slot")).toInt(), 2);
    EXPECT_EQ(fix.value(QStringLiteral("name")).toString(), QStringLiteral("Fix"));
    const QJsonArray variants = fix.value(QStringLiteral("variants")).toArray();
    ASSERT_EQ(variants.size(), 2);
    // One variant as the JSON should describe it, checked field by field against the layout
    // constants.
    struct Expected {
        int number;
        std::uint32_t headerOffset;
        const char* kind;
        int width, height, lastCode;
        std::uint32_t charTable, bitmap;
        int dataSize;
    };
    // A proportional variant reports width 0, and its data size is that of its own glyph block,
    // not the fixed variant's 1536 bytes.
    const Expected expected[] = {
        {0, kFixedHeader, "fixed", kFixedW, kFixedH, kFixedCount - 1, 0, kFixedBlock, kFixedCount * 12},
        {2, kPropHeader, "proportional", 0, kPropH, kPropCount - 1, kPropTable, kPropBlock, fixture.propBlockSize},
    };
    for (int i = 0; i < 2; ++i) {
        const QJsonObject v = variants[i].toObject();
        const Expected& e = expected[i];
        EXPECT_EQ(v.value(QStringLiteral("number")).toInt(), e.number);
        EXPECT_EQ(v.value(QStringLiteral("headerOffset")).toInteger(), e.headerOffset);
        EXPECT_EQ(v.value(QStringLiteral("kind")).toString(), QLatin1String(e.kind));
        EXPECT_EQ(v.value(QStringLiteral("width")).toInt(), e.width);
        EXPECT_EQ(v.value(QStringLiteral("height")).toInt(), e.height);
        EXPECT_EQ(v.value(QStringLiteral("lastCode")).toInt(), e.lastCode);
        EXPECT_EQ(v.value(QStringLiteral("charTableOffset")).toInteger(), e.charTable);
        EXPECT_EQ(v.value(QStringLiteral("bitmapOffset")).toInteger(), e.bitmap);
        EXPECT_EQ(v.value(QStringLiteral("dataSize")).toInt(), e.dataSize);
    }
    const QJsonObject other = fonts[1].toObject();
    EXPECT_EQ(other.value(QStringLiteral("slot")).toInt(), 5);
    // The number is the header's place among the five, not a count of the variants present.
    EXPECT_EQ(other.value(QStringLiteral("variants")).toArray()[0].toObject().value(QStringLiteral("number")).toInt(),
              4);

    const ProcessResult text = runTool({QStringLiteral("fonts"), image, QStringLiteral("--offset"), dirOffset()});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("0  slot 2  \"Fix\""));
    EXPECT_TRUE(text.out.contains("variant 2: header 0x620, proportional"));
}

TEST_F(ToolFonts, ExportedBdfHoldsEveryPresentGlyph)
{
    // Codes below 0x80 have the same number in Unicode, so the exported ENCODING can be compared
    // with the phone code directly.
    const bdf::ReadResult fixed =
        bdf::read(exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("f.bdf")));
    ASSERT_TRUE(fixed.ok) << fixed.error.toStdString();
    // The whole cell lies above the baseline: ascent 10 and descent 0 for a height of 10.
    EXPECT_EQ(fixed.font.ascent, kFixedH);
    EXPECT_EQ(fixed.font.descent, 0);
    ASSERT_EQ(fixed.font.glyphs.size(), static_cast<std::size_t>(kFixedCount));
    // Code 0x41, unpacked straight from the block, against its BDF bitmap.
    const Bytes all(reinterpret_cast<const std::uint8_t*>(fixture.image.constData()),
                    static_cast<std::size_t>(fixture.image.size()));
    // Code 0x41 begins at 0x800 + 65 * 12 = 0xB0C.
    const QImage a = UnpackGlyph(all.subspan(kFixedBlock + 0x41 * 12, 12), kFixedW, kFixedH);
    const bdf::Glyph& g = fixed.font.glyphs[0x41];
    EXPECT_EQ(g.encoding, 0x41);
    EXPECT_EQ(g.dwidth, kFixedW);
    EXPECT_EQ(g.width, kFixedW);
    EXPECT_EQ(g.height, kFixedH);
    int ink = 0;
    for (int y = 0; y < kFixedH; ++y)
        for (int x = 0; x < kFixedW; ++x) {
            EXPECT_EQ(g.pixel(x, y), isInk(a.pixel(x, y))) << x << "," << y;
            ink += g.pixel(x, y);
        }
    // Two blank glyphs would agree pixel by pixel, so some ink is required.
    EXPECT_GT(ink, 0);

    // The font is named by its index here, 0 for Fix, and not by its name as above.
    const bdf::ReadResult prop =
        bdf::read(exportFont(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("p.bdf")));
    ASSERT_TRUE(prop.ok);
    // Absent characters are left out of the file, so 82 glyphs are expected and not 96.
    ASSERT_EQ(prop.font.glyphs.size(), static_cast<std::size_t>(fixture.presentProportional));
    for (const bdf::Glyph& pg : prop.font.glyphs) {
        // The encoding doubles as the index into the fixture's table, which has entries for codes
        // 0 to 0x5F.
        const TableSpec& t = fixture.table[static_cast<std::size_t>(pg.encoding)];
        EXPECT_EQ(t.present, 1) << pg.encoding;
        EXPECT_EQ(pg.dwidth, t.width) << pg.encoding;
        EXPECT_EQ(pg.height, kPropH);
    }
}

TEST_F(ToolFonts, PeersReadTheExportedBdf)
{
    exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("f.bdf"));
    exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("p.bdf"));
    // Either program is enough; the test is skipped only when neither was there to run.
    bool ran = false;
    if (const QString bdftopcf = peer(QStringLiteral("bdftopcf")); !bdftopcf.isEmpty()) {
        ran = true;
        for (const char* name : {"f", "p"}) {
            const ProcessResult r =
                runProgram(bdftopcf, {QStringLiteral("-o"), path(QStringLiteral("%1.pcf").arg(name)),
                                      path(QStringLiteral("%1.bdf").arg(name))});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // A complaint on stderr fails the test even when the conversion succeeds.
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_GT(QFileInfo(path(QStringLiteral("%1.pcf").arg(name))).size(), 0);
        }
    }
    if (const QString fontforge = peer(QStringLiteral("fontforge")); !fontforge.isEmpty()) {
        ran = true;
        // The script names p.bdf without a folder, so the program must run in the temporary
        // folder.
        const ProcessResult r = runProgram(fontforge,
                                           {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                                            QStringLiteral("import fontforge\n"
                                                           "f = fontforge.open('p.bdf')\n"
                                                           "print(len([g for g in f.glyphs() if g.encoding >= 0]))\n")},
                                           dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Compares the end of the output only, as other lines may come before the count.
        EXPECT_TRUE(r.out.trimmed().endsWith(QByteArray::number(fixture.presentProportional))) << r.out.toStdString();
    }
    if (!ran)
        GTEST_SKIP() << "neither bdftopcf nor fontforge is installed";
}

// Export followed by import must change nothing, for both kinds of variant. The S-record file is
// then checked for the same bytes at the same addresses.
TEST_F(ToolFonts, UnchangedBdfImportLeavesTheImageByteIdentical)
{
    struct Case {
        const char* variant;
        std::uint32_t first, end; // the bytes the S-record file covers
    };
    // The fixed variant covers its glyph block, 0x800 to 0xE00; the proportional one runs from its
    // table to the end of its glyph block.
    const Case cases[] = {
        {"0", kFixedBlock, kFixedBlock + kFixedCount * 12},
        {"2", kPropTable, kPropBlock + static_cast<std::uint32_t>(fixture.propBlockSize)},
    };
    const QByteArray before = sha256Of(image);
    for (const Case& c : cases) {
        const QString bdfName = QStringLiteral("v%1.bdf").arg(c.variant);
        const QString srec = path(QStringLiteral("v%1.s3").arg(c.variant));
        exportFont(QStringLiteral("Fix"), QLatin1String(c.variant), bdfName);
        const ProcessResult r =
            runTool({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QLatin1String(c.variant),
                     path(bdfName), QStringLiteral("--srec"), srec, QStringLiteral("--offset"), dirOffset()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(sha256Of(image), before) << c.variant;
        // The S-record file holds the same bytes at the same addresses, as srec_cat reads it.
        if (peer(QStringLiteral("srec_cat")).isEmpty())
            continue;
        // Taken from the fixture in memory and not from the file that the import has just written.
        QByteArray expected = fixture.image.mid(c.first, c.end - c.first);
        // The table ends at 0x1180 and the block starts at 0x1200. The 128 bytes between are
        // compared as zeros, since no record supplies them.
        if (QLatin1String(c.variant) == QLatin1String("2")) // the gap between table and block is not in the file
            expected.replace(kPropCount * 4, kPropBlock - kPropTable - kPropCount * 4,
                             QByteArray(kPropBlock - kPropTable - kPropCount * 4, '\0'));
        EXPECT_EQ(srecCatBytes(srec, c.first, c.end, path(QStringLiteral("v%1.out").arg(c.variant))), expected)
            << c.variant;
        // Uses the tool's own reader as a second opinion on the same file.
        const ProcessResult v = runTool({QStringLiteral("verify"), srec, image});
        EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
    }
}

// A file name of - makes the import read the BDF from standard input.
TEST_F(ToolFonts, BdfIsReadFromStandardInput)
{
    const QByteArray before = sha256Of(image);
    const QByteArray bdf = exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("in.bdf"));
    const QString srec = path(QStringLiteral("in.s3"));
    const ProcessResult r =
        runToolWithInput({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("0"),
                          QStringLiteral("-"), QStringLiteral("--srec"), srec, QStringLiteral("--offset"), dirOffset()},
                         bdf);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sha256Of(image), before);
    EXPECT_TRUE(QFile::exists(srec));
}

// Another program's BDF of the same glyphs must import to the same bytes, although its boxes and
// header differ.
TEST_F(ToolFonts, FontForgeRoundTripLeavesTheImageByteIdentical)
{
    const QString fontforge = peer(QStringLiteral("fontforge"));
    if (fontforge.isEmpty())
        GTEST_SKIP() << "fontforge is not installed";
    exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("p.bdf"));
    // FontForge writes its own BDF: glyph boxes cut to their ink, its own header.
    const ProcessResult ff = runProgram(fontforge,
                                        {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                                         QStringLiteral("import fontforge\n"
                                                        "f = fontforge.open('p.bdf')\n"
                                                        "f.generate('ff.bdf', bitmap_type='bdf')\n")},
                                        dir.path());
    ASSERT_EQ(ff.exitCode, 0) << ff.err.toStdString();
    // The pixel height is added to the name asked for, so ff.bdf becomes ff-12.bdf.
    const QString written = path(QStringLiteral("ff-%1.bdf").arg(kPropH));
    ASSERT_TRUE(QFile::exists(written));
    // If the two files were equal, this would only repeat the plain export and import test.
    ASSERT_NE(readFile(written), readFile(path(QStringLiteral("p.bdf"))));
    const QByteArray before = sha256Of(image);
    const ProcessResult r =
        runTool({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("2"), written,
                 QStringLiteral("--srec"), path(QStringLiteral("ff.s3")), QStringLiteral("--offset"), dirOffset()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The summary must count the 82 present glyphs, so none were lost on the way through the other
    // program.
    EXPECT_TRUE(r.out.contains(QByteArray::number(fixture.presentProportional) + " glyphs")) << r.out.toStdString();
    EXPECT_EQ(sha256Of(image), before);
}

// Checks the table entries and glyph bytes an import writes. Code 0 gives up one column and code 3
// gains one; a column takes two bytes, so the glyphs in between move and the total stays the same.
TEST_F(ToolFonts, ProportionalImportSetsWidthAndPresence)
{
    // Code 0 one column narrower, code 3 (absent) made present one column wide:
    // the font keeps its size, and every glyph still fits before the kept one.
    const int w0 = fixture.table[0].width;
    // Code 0 must still have a column left after losing one.
    ASSERT_GE(w0, 2);
    // Code 3 is the first absent character of the fixture, as 3 % 7 == 3.
    ASSERT_EQ(fixture.table[3].present, 0);
    const QByteArray bdfText = "STARTFONT 2.1\nFONT x\nSIZE 12 75 75\nFONTBOUNDINGBOX 9 12 0 0\n"
                               "STARTPROPERTIES 1\nFONT_ASCENT 12\nENDPROPERTIES\nCHARS 2\n"
                               "STARTCHAR a\nENCODING 0\nDWIDTH " +
                               QByteArray::number(w0 - 1) +
                               " 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                               "STARTCHAR b\nENCODING 3\nDWIDTH 1 0\nBBX 1 12 0 "
                               "0\nBITMAP\n80\n00\n00\n00\n00\n00\n00\n00\n00\n00\n00\n80\nENDCHAR\n"
                               "ENDFONT\n";
    const QString in = writeFile(dir, QStringLiteral("edit.bdf"), bdfText);
    const ProcessResult r =
        runTool({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("2"), in,
                 QStringLiteral("--srec"), path(QStringLiteral("e.s3")), QStringLiteral("--offset"), dirOffset()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray after = readFile(image);
    const Bytes b(reinterpret_cast<const std::uint8_t*>(after.constData()), static_cast<std::size_t>(after.size()));
    // A table entry has four bytes: presence, width and a little-endian 16-bit offset into the
    // block. Code 0 stays at offset 8.
    EXPECT_EQ(b[kPropTable + 0], 1);
    EXPECT_EQ(b[kPropTable + 1], w0 - 1);
    EXPECT_EQ(readLe16(b, kPropTable + 2), 8);
    // Code 3's entry starts at 3 * 4 = 12, with its offset at byte 14.
    EXPECT_EQ(b[kPropTable + 12], 1);
    EXPECT_EQ(b[kPropTable + 13], 1);
    // Code 0: one pixel on the baseline, the bottom row 11 of the cell: band 1, bit 3.
    EXPECT_EQ(b[kPropBlock + 8], 0);
    // The lower band starts after one byte for each of the w0 - 1 columns. Row 11 is row 3 of that
    // band, hence 0x08.
    EXPECT_EQ(b[kPropBlock + 8 + (w0 - 1)], 0x08);
    // Code 3's glyph comes after codes 0-2: rows 0 and 11 of one column.
    const int at3 = 8 + 2 * (w0 - 1) + 2 * fixture.table[1].width + 2 * fixture.table[2].width;
    // With widths of 5, 4 and 3 for codes 0 to 2, for example, the new offset would be 8 + 2 * 4 +
    // 2 * 4 + 2 * 3 = 30.
    EXPECT_EQ(readLe16(b, kPropTable + 14), at3);
    // The single column has row 0 in bit 0 of its first byte and row 11 in bit 3 of its second.
    EXPECT_EQ(b[kPropBlock + static_cast<std::uint32_t>(at3)], 0x01);
    EXPECT_EQ(b[kPropBlock + static_cast<std::uint32_t>(at3) + 1], 0x08);
    // The S-record file must describe the image after the import, not before it.
    const ProcessResult v = runTool({QStringLiteral("verify"), path(QStringLiteral("e.s3")), image});
    EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
}

// Runs imports that fail at different stages, from the arguments to the layout of the glyphs. The
// image must keep its hash in each case, and no S-record file may appear.
TEST_F(ToolFonts, RefusedImportsWriteNothing)
{
    exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("p.bdf"));
    QByteArray wider = readFile(path(QStringLiteral("p.bdf")));
    // Code 0 one column wider: the glyphs laid out after it reach into the kept glyph.
    const qsizetype at = wider.indexOf("DWIDTH ");
    // Replaces the first DWIDTH line, which is code 0's, up to its line end. One more column moves
    // the following glyphs by two bytes.
    wider.replace(at, wider.indexOf('\n', at) - at, "DWIDTH " + QByteArray::number(fixture.table[0].width + 1) + " 0");
    writeFile(dir, QStringLiteral("wider.bdf"), wider);
    writeFile(dir, QStringLiteral("broken.bdf"),
              "STARTFONT 2.1\nSTARTCHAR a\nBBX 1 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n");
    // A file that is already there must be refused as an output and keep its contents.
    writeFile(dir, QStringLiteral("taken.s3"), "S705A002000058\r\n");

    struct Case {
        QString variant, bdf, srec, font;
        int exitCode;
        const char* message;
    };
    // Exit code 2 marks bad arguments, such as a variant number outside 0 to 4; 1 marks a request
    // that is well formed but cannot be met. A font given as a number is looked up by index, so 9
    // fails with the count of fonts.
    const Case cases[] = {
        {QStringLiteral("2"), QStringLiteral("wider.bdf"), QStringLiteral("a.s3"), QStringLiteral("Fix"), 1,
         "would lie on character 0x5F"},
        {QStringLiteral("2"), QStringLiteral("broken.bdf"), QStringLiteral("b.s3"), QStringLiteral("Fix"), 1,
         "broken.bdf:5: glyph 'a'"},
        {QStringLiteral("2"), QStringLiteral("p.bdf"), QStringLiteral("taken.s3"), QStringLiteral("Fix"), 1, "exists"},
        {QStringLiteral("1"), QStringLiteral("p.bdf"), QStringLiteral("c.s3"), QStringLiteral("Fix"), 1,
         "has no variant 1 (its variants: 0, 2)"},
        {QStringLiteral("0"), QStringLiteral("p.bdf"), QStringLiteral("d.s3"), QStringLiteral("Nope"), 1,
         "no font named \"Nope\""},
        {QStringLiteral("0"), QStringLiteral("p.bdf"), QStringLiteral("e.s3"), QStringLiteral("9"), 1,
         "has 2 fonts: no font 9"},
        {QStringLiteral("5"), QStringLiteral("p.bdf"), QStringLiteral("f.s3"), QStringLiteral("Fix"), 2,
         "VARIANT must be"},
        {QStringLiteral("4"), QStringLiteral("p.bdf"), QStringLiteral("g.s3"), QStringLiteral("Other"), 1,
         "cannot be read: the font's DataSize is 0"},
    };
    const QByteArray before = sha256Of(image);
    for (const Case& c : cases) {
        // taken.s3 exists before the run, so the check for a missing output must leave it out.
        const bool existed = QFile::exists(path(c.srec));
        const ProcessResult r =
            runTool({QStringLiteral("import-font"), image, c.font, c.variant, path(c.bdf), QStringLiteral("--srec"),
                     path(c.srec), QStringLiteral("--offset"), dirOffset()});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(sha256Of(image), before) << c.message;
        if (!existed) {
            EXPECT_FALSE(QFile::exists(path(c.srec))) << c.message;
        }
    }
    EXPECT_EQ(readFile(path(QStringLiteral("taken.s3"))), QByteArray("S705A002000058\r\n"));
}

// With --no-image the change goes to the S-record file alone. Since the image is left as it was,
// verify must then find a difference.
TEST_F(ToolFonts, NoImageWritesOnlyTheSRecordFile)
{
    exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("f.bdf"));
    QByteArray changed = readFile(path(QStringLiteral("f.bdf")));
    // Looks for code 65 first and then for the next BITMAP, so that the edit lands in the right
    // glyph.
    const qsizetype bitmap = changed.indexOf("BITMAP\n", changed.indexOf("ENCODING 65\n"));
    // The 7 skips "BITMAP" and its line end. FC is 11111100, ink in all six columns.
    changed.replace(bitmap + 7, 2, "FC"); // code 65's top row: every column ink
    writeFile(dir, QStringLiteral("changed.bdf"), changed);
    const QByteArray before = sha256Of(image);
    const QString srec = path(QStringLiteral("only.s3"));
    const ProcessResult r = runTool({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("0"),
                                     path(QStringLiteral("changed.bdf")), QStringLiteral("--srec"), srec,
                                     QStringLiteral("--no-image"), QStringLiteral("--offset"), dirOffset()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(sha256Of(image), before);
    const ProcessResult v = runTool({QStringLiteral("verify"), srec, image});
    EXPECT_EQ(v.exitCode, 1);
    // The first difference is the first column of code 65 whose top row was background.
    std::uint32_t first = 0;
    // Stops at the first column whose bit 0, the top row, is clear, since setting it is the first
    // change. Later columns may differ too, but verify names the first.
    for (std::uint32_t x = 0; x < kFixedW && first == 0; ++x)
        if ((static_cast<std::uint8_t>(fixture.image[kFixedBlock + 65 * 12 + x]) & 1) == 0)
            first = kFixedBlock + 65 * 12 + x;
    // Had the top row been full already, the edit would have changed nothing and the test would
    // prove nothing.
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(v.err.contains("byte at 0x" + QByteArray::number(first, 16).toUpper())) << v.err.toStdString();
}

// Appends the directory's place to a command line, for the tests that build their arguments piece
// by piece.
QStringList withOffset(QStringList args)
{
    args << QStringLiteral("--offset") << dirOffset();
    return args;
}

// Reads a glyph of a real font the way the import places it: its pixel in cell
// column x, row y of a cell `ascent` rows above the baseline.
bool cellPixel(const bdf::Font& font, const bdf::Glyph& g, int x, int y)
{
    // The first row of the glyph's box, counted from the top of the cell. With ascent 11, a box of
    // 13 rows and a y offset of -2 it is 11 + 2 - 13 = 0. The font must have a cell ascent, as the
    // value is read without a check.
    const int top = *font.cellAscent() - g.yOffset - g.height;
    // Cell positions outside the glyph's box give coordinates below 0 or past its size here.
    return g.pixel(x - g.xOffset, y - top);
}

// Returns the first glyph with this encoding, or null. The pointer refers into the font, which
// must outlive it.
const bdf::Glyph* glyphAt(const bdf::Font& font, int encoding)
{
    for (const bdf::Glyph& g : font.glyphs)
        if (g.encoding == encoding)
            return &g;
    return nullptr;
}

// A glyph with ink outside its cell refuses the import unless --clip allows the loss; --shift-y
// can also bring it inside.
TEST_F(ToolFonts, UnfittingGlyphsRefuseTheImportUnlessCut)
{
    // 4 rows of ink from the cell's top: ascent 3 puts the top row one above it.
    writeFile(dir, QStringLiteral("tall.bdf"),
              "STARTFONT 2.1\nFONT t\nSIZE 10 75 75\nFONTBOUNDINGBOX 6 10 0 0\nSTARTPROPERTIES 2\n"
              "FONT_ASCENT 3\nFONT_DESCENT 7\nENDPROPERTIES\nCHARS 1\nSTARTCHAR a\nENCODING 65\nDWIDTH 6 0\n"
              "BBX 1 4 0 0\nBITMAP\n80\n80\n80\n80\nENDCHAR\nENDFONT\n");
    // The 13 rows of this font are more than the cell's 10, so some of its glyphs cannot fit.
    const QString misc = QFileInfo(QStringLiteral("/usr/share/fonts/X11/misc/6x13.pcf.gz")).absoluteFilePath();
    struct Case {
        QString font;
        QStringList options;
        int exitCode;
        const char* message;
    };
    // The box of tall.bdf starts at row 3 - 0 - 4 = -1, so one of its 4 pixels is outside. A shift
    // of -1 moves it up to row -2 and loses two; a shift of 1 puts it at rows 0 to 3, where it
    // fits.
    const Case cases[] = {
        {path(QStringLiteral("tall.bdf")), {}, 1, "1 glyphs do not fit the cell"},
        {path(QStringLiteral("tall.bdf")),
         {QStringLiteral("--shift-y"), QStringLiteral("-1")},
         1,
         "2 of their 4 pixels"},
        {path(QStringLiteral("tall.bdf")), {QStringLiteral("--shift-y"), QStringLiteral("1")}, 0, "1 glyphs"},
        {path(QStringLiteral("tall.bdf")), {QStringLiteral("--clip")}, 0, "cut: 1 of 4 pixels of 1 glyphs"},
        {misc, {}, 1, "glyphs do not fit the cell of font \"Fix\" variant 0"},
        {misc, {QStringLiteral("--clip")}, 0, "cut: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        if (!QFile::exists(c.font)) // xfonts-base, which tools/setup.sh installs
            continue;
        const QString copy = path(QStringLiteral("img%1.bin").arg(n));
        // Works on a copy, because a case that succeeds changes its image and must not affect the
        // next.
        QFile::copy(image, copy);
        const QByteArray before = sha256Of(copy);
        const QString srec = path(QStringLiteral("clip%1.s3").arg(n++));
        const ProcessResult r =
            runTool(withOffset(QStringList{QStringLiteral("import-font"), copy, QStringLiteral("Fix"),
                                           QStringLiteral("0"), c.font, QStringLiteral("--srec"), srec}
                               << c.options));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << r.err.toStdString();
        // The words are sought in stderr when the import is refused and in the summary on stdout
        // when it succeeds.
        EXPECT_TRUE((c.exitCode ? r.err : r.out).contains(c.message)) << r.out.toStdString() << r.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_EQ(sha256Of(copy), before) << c.message;
            EXPECT_FALSE(QFile::exists(srec)) << c.message;
        }
    }
}

// Guards the output byte for byte. The hashes also depend on the fixture image, so a change to
// fontFixture() invalidates them as surely as a change to the import.
TEST_F(ToolFonts, ImportsWriteTheSameFilesAsBefore)
{
    // Glyphs shifted, cut at the cell's edges and placed beside untouched
    // ones: the S-record files and images are pinned to the bytes this
    // import wrote when they were recorded.
    writeFile(dir, QStringLiteral("mixed.bdf"),
              "STARTFONT 2.1\nFONT m\nSIZE 12 75 75\nFONTBOUNDINGBOX 9 14 -1 -2\nSTARTPROPERTIES 1\n"
              "FONT_ASCENT 11\nENDPROPERTIES\nCHARS 4\n"
              "STARTCHAR a\nENCODING 33\nDWIDTH 5 0\nBBX 5 7 0 0\nBITMAP\n88\n50\n20\n50\n88\nF8\n20\nENDCHAR\n"
              "STARTCHAR b\nENCODING 34\nDWIDTH 3 0\nBBX 4 14 -1 -2\nBITMAP\nF0\n90\n90\n90\n90\n90\n90\n"
              "90\n90\n90\n90\n90\n90\nF0\nENDCHAR\n"
              "STARTCHAR c\nENCODING 64\nDWIDTH 9 0\nBBX 9 3 0 4\nBITMAP\nFF80\n8080\nFF80\nENDCHAR\n"
              "STARTCHAR d\nENCODING 90\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n");
    struct Case {
        const char* variant;
        QStringList options;
        const char* srecSha256;
        const char* imageSha256;
    };
    // Glyph b shows why clipping is needed: ascent 11, 14 rows and a y offset of -2 place it on
    // rows -1 to 12 and columns -1 to 2, beyond both cells. The shifts of 2 and -1 move the cuts
    // to other rows.
    const Case cases[] = {
        {"0",
         {QStringLiteral("--clip")},
         "a958da775e75f70c3a1a30fd3f09056ce373161d1f007a62a3296cbe0a5d12eb",
         "9d87bef5462e5e3984e846767fc6d50833ad07cb3832ea15b5a13df6a2990686"},
        {"0",
         {QStringLiteral("--clip"), QStringLiteral("--shift-y"), QStringLiteral("2")},
         "fe0b4c1d972c466ed343247eaa6b152a7ad88ff670d38bc8e437ee9b5bb45655",
         "80634a988eb7709201b1ddf415372a681f1eddda7165d8433a860e790bce70a6"},
        {"2",
         {QStringLiteral("--clip")},
         "fa897b7c2b6899975600267c0ca0a792bde6bd4e035aa3fb0a4c63766c444519",
         "d2a628e3a93aa6cc18c8c7b187ac905e090d581f45daa8e78c6d3c5f5d74cc59"},
        {"2",
         {QStringLiteral("--clip"), QStringLiteral("--shift-y"), QStringLiteral("-1")},
         "d2f140b08d427f0e2e089a1b8adc1b174370e0eec4a3de7efa314c17e9da2235",
         "3f72fe5749a89a6b19fdb9127f6458470308292755a113b7a8c1d14281bcffc2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString copy = path(QStringLiteral("golden%1.bin").arg(n));
        ASSERT_TRUE(QFile::copy(image, copy));
        const QString srec = path(QStringLiteral("golden%1.s3").arg(n++));
        // Raw encoding takes the ENCODING numbers as phone codes, which keeps translation tables
        // out of the result.
        const ProcessResult r = runTool(
            withOffset(QStringList{QStringLiteral("import-font"), copy, QStringLiteral("Fix"), QLatin1String(c.variant),
                                   path(QStringLiteral("mixed.bdf")), QStringLiteral("--srec"), srec,
                                   QStringLiteral("--encoding"), QStringLiteral("raw")}
                       << c.options));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Both outputs are pinned, since the image could be right while the record file is not.
        EXPECT_EQ(sha256Of(srec).toStdString(), c.srecSha256) << n;
        EXPECT_EQ(sha256Of(copy).toStdString(), c.imageSha256) << n;
    }
}

// The last character fixes the end of the glyph block, so it keeps its offset when it becomes
// narrower, and the freed bytes are cleared instead of being given back.
TEST_F(ToolFonts, NarrowerKeptCharacterIsWrittenAndReadBack)
{
    const int last = kPropCount - 1;
    const TableSpec kept = fixture.table[static_cast<std::size_t>(last)];
    // One column must remain after the width is reduced.
    ASSERT_GE(kept.width, 2);
    const QByteArray bdfText = "STARTFONT 2.1\nFONT x\nSIZE 12 75 75\nFONTBOUNDINGBOX 9 12 0 0\n"
                               "STARTPROPERTIES 1\nFONT_ASCENT 12\nENDPROPERTIES\nCHARS 1\n"
                               "STARTCHAR k\nENCODING " +
                               QByteArray::number(last) + "\nDWIDTH " + QByteArray::number(kept.width - 1) +
                               " 0\nBBX 1 1 0 11\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const QString in = writeFile(dir, QStringLiteral("kept.bdf"), bdfText);
    const ProcessResult r = runTool(withOffset(
        {QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("2"), in, QStringLiteral("--srec"),
         path(QStringLiteral("k.s3")), QStringLiteral("--encoding"), QStringLiteral("raw")}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray after = readFile(image);
    // Code 0x5F has its entry at 0x1000 + 95 * 4 = 0x117C.
    const std::uint32_t entry = kPropTable + static_cast<std::uint32_t>(last) * 4;
    EXPECT_EQ(static_cast<std::uint8_t>(after[entry + 1]), kept.width - 1);
    const Bytes b(reinterpret_cast<const std::uint8_t*>(after.constData()), static_cast<std::size_t>(after.size()));
    // The start must not move, or the space before it would no longer match the layout of the
    // other glyphs.
    EXPECT_EQ(readLe16(b, entry + 2), kept.offset);
    // The block keeps its size; the column the kept glyph gave up is zero.
    const std::uint32_t end = kPropBlock + kept.offset + 2u * kept.width;
    EXPECT_EQ(after.mid(kPropBlock + kept.offset + 2 * (kept.width - 1), 2), QByteArray(2, '\0'));
    // The bytes just past the block must be as they were.
    EXPECT_EQ(after.mid(end, 16), fixture.image.mid(end, 16));
    // A second export shows that the narrower table entry and the moved lower band are read back
    // correctly.
    const bdf::ReadResult back =
        bdf::read(exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("k.bdf")));
    ASSERT_TRUE(back.ok);
    const bdf::Glyph* g = glyphAt(back.font, last);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->dwidth, kept.width - 1);
    // One row at y offset 11 under ascent 12 is row 12 - 11 - 1 = 0, the top of the cell.
    EXPECT_TRUE(g->pixel(0, 0));
}

// A character of 200 columns takes 400 bytes and cannot fit. The refusal must say by how much and
// name the widest character, and --remove must then make the same import succeed.
TEST_F(ToolFonts, TooLargeFontNamesTheExcessAndTheWidestAndRemoveMakesRoom)
{
    const QByteArray bdfText = "STARTFONT 2.1\nFONT x\nSIZE 12 75 75\nFONTBOUNDINGBOX 9 12 0 0\n"
                               "STARTPROPERTIES 1\nFONT_ASCENT 12\nENDPROPERTIES\nCHARS 1\n"
                               "STARTCHAR w\nENCODING 1\nDWIDTH 200 0\nBBX 1 1 0 11\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const QString in = writeFile(dir, QStringLiteral("wide.bdf"), bdfText);
    const QByteArray before = sha256Of(image);
    // Ends with --srec on purpose: the file name has to be the first thing appended.
    const QStringList args{QStringLiteral("import-font"),
                           image,
                           QStringLiteral("Fix"),
                           QStringLiteral("2"),
                           in,
                           QStringLiteral("--encoding"),
                           QStringLiteral("raw"),
                           QStringLiteral("--srec")};
    // Appends to a copy, so that args can serve again for the second run under another output
    // name.
    const ProcessResult refused = runTool(withOffset(QStringList(args) << path(QStringLiteral("w1.s3"))));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("The font's current size (")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(") must be smaller (")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("widest characters: 0x01 (200)")) << refused.err.toStdString();
    EXPECT_EQ(sha256Of(image), before);
    // The list mixes a range and a single code. Code 1 is in it as well as in the BDF, and the
    // removal has to win.
    const ProcessResult removed =
        runTool(withOffset(QStringList(args) << path(QStringLiteral("w2.s3")) << QStringLiteral("--remove")
                                             << QStringLiteral("0x00-0x01,0x02")));
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    const QByteArray after = readFile(image);
    // Removed characters end up one column wide, which is what frees the space.
    for (std::uint32_t code = 0; code < 3; ++code)
        EXPECT_EQ(static_cast<std::uint8_t>(after[kPropTable + code * 4 + 1]), 1) << code;
}

TEST_F(ToolFonts, FixedVariantOfWidthZeroIsRefused)
{
    QByteArray bytes = fixture.image;
    // Byte 3 of the header is the width of a fixed variant.
    bytes[kFixedHeader + 3] = 0;
    const QString zero = writeFile(dir, QStringLiteral("zero.bin"), bytes);
    // Exported from the intact image, so the BDF itself is not what gets refused.
    exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("p.bdf"));
    const ProcessResult r =
        runTool(withOffset({QStringLiteral("import-font"), zero, QStringLiteral("Fix"), QStringLiteral("0"),
                            path(QStringLiteral("p.bdf")), QStringLiteral("--srec"), path(QStringLiteral("z.s3"))}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("has width 0")) << r.err.toStdString();
    EXPECT_EQ(readFile(zero), bytes);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("z.s3"))));
}

// Uses the largest sizes the header can state, to check that bounds are applied before glyphs are
// read. The image holds far fewer bytes than its header claims.
TEST_F(ToolFonts, ExportLeavesOutGlyphsOutsideTheBlock)
{
    // Last code 0xFFFF, 255 x 255 cells of 8160 bytes: 9 start inside the 65535-byte block.
    FontImageBuilder b(0x2000, '\0');
    b.emptyDirectory(kDirectory);
    // 255 rows take 32 bands, so a glyph has 32 * 255 = 8160 bytes. The ninth starts at 8 * 8160 =
    // 65280, still below 65535, and the tenth would start beyond it.
    b.header(kFixedHeader, {255, 255, 0xFFFF, 0, 0x1000});
    b.header(kPropHeader, {0, 255, 0xFFFF, 0x10000, 0x1000});
    // All 65536 entries point at offset 0, so the glyphs share their bytes and their total size is
    // far larger than the block.
    b.table(0x10000, std::vector<TableSpec>(0x10000, TableSpec{1, 255, 0}));
    b.slot(kDirectory, 0, {"Huge", 1, 1, 0xFFFF, {kFixedHeader, kPropHeader, 0, 0, 0}});
    const QString huge = writeFile(dir, QStringLiteral("huge.bin"), b.bytes());
    const ProcessResult r =
        runTool(withOffset({QStringLiteral("export-font"), huge, QStringLiteral("Huge"), QStringLiteral("0"),
                            QStringLiteral("-o"), path(QStringLiteral("huge.bdf"))}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 65536 characters less the 9 that start inside the block.
    EXPECT_TRUE(r.err.contains("65527 characters")) << r.err.toStdString();
    const bdf::ReadResult font = bdf::read(readFile(path(QStringLiteral("huge.bdf"))));
    ASSERT_TRUE(font.ok);
    EXPECT_EQ(font.font.glyphs.size(), 9u);

    // Whatever cannot be left out unread is refused before it is read.
    struct Case {
        const char* command;
        const char* variant;
    };
    // A fixed export can leave glyphs out by position; these three combinations cannot and must be
    // refused.
    for (const Case& c : {Case{"import-font", "0"}, Case{"import-font", "1"}, Case{"export-font", "1"}}) {
        const QString out = path(QStringLiteral("%1-%2").arg(QLatin1String(c.command), QLatin1String(c.variant)));
        QStringList args{QLatin1String(c.command), huge, QStringLiteral("Huge"), QLatin1String(c.variant)};
        // The two commands take their files differently: an import needs the BDF as well as its
        // output.
        if (QLatin1String(c.command) == QLatin1String("import-font"))
            args << path(QStringLiteral("huge.bdf")) << QStringLiteral("--srec") << out;
        else
            args << QStringLiteral("-o") << out;
        const ProcessResult refused = runTool(withOffset(args));
        EXPECT_EQ(refused.exitCode, 1) << c.command << c.variant;
        // 65536 glyphs of 8160 bytes each.
        EXPECT_TRUE(refused.err.contains("534773760 bytes of glyphs")) << refused.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Real fonts from Debian's xfonts-base: misc-fixed 6x13 in three charsets.
constexpr std::uint32_t kRealFixedHeader = 0x600, kRealPropHeader = 0x620;
// These areas follow one another exactly: 256 * 12 bytes of fixed glyphs end at 0x1C00, and 256 *
// 4 bytes of table end at 0x2000.
constexpr std::uint32_t kRealFixedBlock = 0x1000, kRealPropTable = 0x1C00, kRealPropBlock = 0x2000;

// Builds a font of 6 x 13 cells for codes 0 to 0xFF, fixed as variant 0 and proportional as
// variant 1. The glyphs start blank, so whatever is found in a cell later was put there by an
// import.
QByteArray realFontImage()
{
    FontImageBuilder b(0x3000, '\0');
    b.emptyDirectory(kDirectory);
    b.header(kRealFixedHeader, {6, 13, 0xFF, 0, kRealFixedBlock});
    b.header(kRealPropHeader, {0, 13, 0xFF, kRealPropTable, kRealPropBlock});
    std::vector<TableSpec> table;
    // Offsets follow one another from 8 in steps of 12 bytes: two bands of six columns.
    for (int c = 0; c < 256; ++c)
        table.push_back({1, 6, static_cast<std::uint16_t>(8 + c * 12)});
    b.table(kRealPropTable, table);
    b.slot(kDirectory, 0, {"Real", 1, 1, 256 * 12, {kRealFixedHeader, kRealPropHeader, 0, 0, 0}});
    return b.bytes();
}

// Follows the letter "А" through a whole cycle: from a font in some charset to its phone code, out
// to BDF, and back with the same options. It checks the pixels, the place in the image and that
// the second import changes nothing.
TEST_F(ToolFonts, RealFontsImportInEveryEncodingAndExportBack)
{
    // Absolute on every drive: the tool runs in folders of other drives on Windows.
    const QString misc = QFileInfo(QStringLiteral("/usr/share/fonts/X11/misc")).absoluteFilePath() + QLatin1Char('/');
    if (!QFile::exists(misc + QStringLiteral("6x13.pcf.gz")))
        GTEST_SKIP() << "xfonts-base is not installed";
    // Phone codes 0x80 and 0xC0 stand for desktop 0xC0 ("А") and 0x80 ("Ђ"), both ways.
    QByteArray tra("TMBK\x01\x00\x02\x00\x00\x00\x00\x00\x80\x00\xC0\x00\xC0\x00\x80\x00", 20);
    // The byte array is given its length of 20 explicitly because the data contains zero bytes.
    const QString table = writeFile(dir, QStringLiteral("t.tra"), tra);
    QStringList converted;
    if (const QString fontforge = peer(QStringLiteral("fontforge")); !fontforge.isEmpty()) {
        const ProcessResult ff = runProgram(fontforge,
                                            {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                                             QStringLiteral("import fontforge\nf = fontforge.open('%1')\n"
                                                            "f.generate('ff.bdf', bitmap_type='bdf')\n")
                                                 .arg(misc + QStringLiteral("6x13-KOI8-R.pcf.gz"))},
                                            dir.path());
        ASSERT_EQ(ff.exitCode, 0) << ff.err.toStdString();
        // The output name gets a size added, so the file is found by pattern and must be the only
        // match.
        converted = QDir(dir.path()).entryList({QStringLiteral("ff*.bdf")});
        ASSERT_EQ(converted.size(), 1);
    }
    // Describes one route of "А": its code in the source font, the phone code it must land on and
    // its code in the exported BDF.
    struct Case {
        QString font;
        QStringList importOptions, exportOptions;
        int phoneCode; // where "А" lands
        int sourceCode, exportedCode;
    };
    // The source codes are those of the charsets: 0x410 in Unicode, 0xB0 in ISO 8859-5 and 0xE1 in
    // KOI8-R. Phone code 0xC0 is the Windows-1251 place; raw encoding leaves 0xB0 alone, and the
    // table moves the letter to 0x80.
    std::vector<Case> cases = {
        {misc + QStringLiteral("6x13.pcf.gz"), {}, {}, 0xC0, 0x410, 0x410},
        {misc + QStringLiteral("6x13-ISO8859-5.pcf.gz"), {}, {}, 0xC0, 0xB0, 0x410},
        {misc + QStringLiteral("6x13-KOI8-R.pcf.gz"), {}, {}, 0xC0, 0xE1, 0x410},
        {misc + QStringLiteral("6x13-ISO8859-5.pcf.gz"),
         {QStringLiteral("--encoding"), QStringLiteral("raw")},
         {QStringLiteral("--encoding"), QStringLiteral("raw")},
         0xB0,
         0xB0,
         0xB0},
        {misc + QStringLiteral("6x13.pcf.gz"),
         {QStringLiteral("--table"), table},
         {QStringLiteral("--table"), table},
         0x80,
         0x410,
         0x410},
    };
    if (!converted.isEmpty()) // FontForge's BDF of the KOI8-R font keeps its charset and codes
        cases.push_back({path(converted.first()), {}, {}, 0xC0, 0xE1, 0x410});
    int n = 0;
    for (const Case& c : cases) {
        // Reads the source font in this process too, to have the original pixels for the
        // comparison.
        const bdf::ReadResult source = bdf::readFontFile(readFile(c.font));
        ASSERT_TRUE(source.ok) << c.font.toStdString() << source.error.toStdString();
        const bdf::Glyph* a = glyphAt(source.font, c.sourceCode);
        ASSERT_NE(a, nullptr) << c.font.toStdString();
        // Both variants have cells of the same size, so the same expectations hold for each.
        for (const char* variant : {"0", "1"}) {
            const QString what = c.font + QLatin1Char(' ') + c.importOptions.join(QLatin1Char(' ')) +
                                 QStringLiteral(" variant ") + QLatin1String(variant);
            // Starts from blank cells again, so an earlier case cannot supply the glyph.
            const QString img = writeFile(dir, QStringLiteral("real%1.bin").arg(n), realFontImage());
            const ProcessResult in = runTool(withOffset(
                QStringList{QStringLiteral("import-font"), img, QStringLiteral("Real"), QLatin1String(variant), c.font,
                            QStringLiteral("--srec"), path(QStringLiteral("r%1.s3").arg(n))}
                << c.importOptions));
            ASSERT_EQ(in.exitCode, 0) << what.toStdString() << in.err.toStdString();
            const QString out = path(QStringLiteral("r%1.bdf").arg(n));
            const ProcessResult ex =
                runTool(withOffset(QStringList{QStringLiteral("export-font"), img, QStringLiteral("Real"),
                                               QLatin1String(variant), QStringLiteral("-o"), out}
                                   << c.exportOptions));
            ASSERT_EQ(ex.exitCode, 0) << what.toStdString() << ex.err.toStdString();
            const bdf::ReadResult exported = bdf::read(readFile(out));
            ASSERT_TRUE(exported.ok) << what.toStdString();
            const bdf::Glyph* e = glyphAt(exported.font, c.exportedCode);
            ASSERT_NE(e, nullptr) << what.toStdString();
            int ink = 0;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 6; ++x) {
                    // The exported box covers the whole cell, while the source glyph keeps its own
                    // box and is placed by cellPixel().
                    EXPECT_EQ(e->pixel(x, y), cellPixel(source.font, *a, x, y)) << what.toStdString();
                    ink += e->pixel(x, y);
                }
            // Rules out a match between two nearly empty glyphs.
            EXPECT_GT(ink, 10) << what.toStdString();
            // The glyph went to the phone code "А" stands for.
            const QByteArray bytes = readFile(img);
            // For phone code 0xC0 this is 0x1000 + 0x900 = 0x1900 in the fixed block, or 0x2008 +
            // 0x900 = 0x2908 in the proportional one.
            const std::uint32_t at = QLatin1String(variant) == QLatin1String("0")
                                         ? kRealFixedBlock + static_cast<std::uint32_t>(c.phoneCode) * 12
                                         : kRealPropBlock + 8 + static_cast<std::uint32_t>(c.phoneCode) * 12;
            EXPECT_NE(bytes.mid(at, 12), QByteArray(12, '\0')) << what.toStdString();
            // Export, then import with the same options: the same bytes.
            const QByteArray before = sha256Of(img);
            // Needs a new S-record name, as an import refuses to overwrite an existing file.
            const ProcessResult again = runTool(withOffset(
                QStringList{QStringLiteral("import-font"), img, QStringLiteral("Real"), QLatin1String(variant), out,
                            QStringLiteral("--srec"), path(QStringLiteral("a%1.s3").arg(n))}
                << c.importOptions));
            ASSERT_EQ(again.exitCode, 0) << what.toStdString() << again.err.toStdString();
            EXPECT_EQ(sha256Of(img), before) << what.toStdString();
            // The same through bdftopcf's PCF of the export, gzip-compressed as Debian ships fonts.
            if (const QString bdftopcf = peer(QStringLiteral("bdftopcf")); !bdftopcf.isEmpty()) {
                const QString pcf = path(QStringLiteral("r%1.pcf").arg(n));
                const ProcessResult made = runProgram(bdftopcf, {QStringLiteral("-o"), pcf, out});
                ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
                // gzip replaces the file by one with .gz added, which is the name the import below
                // uses. The -n leaves the file name and time out of it.
                ASSERT_EQ(runProgram(peer(QStringLiteral("gzip")), {QStringLiteral("-n"), pcf}).exitCode, 0);
                const ProcessResult viaPcf = runTool(withOffset(
                    QStringList{QStringLiteral("import-font"), img, QStringLiteral("Real"), QLatin1String(variant),
                                pcf + ".gz", QStringLiteral("--srec"), path(QStringLiteral("p%1.s3").arg(n))}
                    << c.importOptions));
                ASSERT_EQ(viaPcf.exitCode, 0) << what.toStdString() << viaPcf.err.toStdString();
                // The image has been imported into twice by now and must still match the first
                // result.
                EXPECT_EQ(sha256Of(img), before) << what.toStdString();
            }
            // Counts font and variant pairs, which keeps the file names of the runs apart.
            ++n;
        }
    }
    // FontForge finds the Cyrillic letters of the first export at their code points.
    if (const QString fontforge = peer(QStringLiteral("fontforge")); !fontforge.isEmpty()) {
        const ProcessResult r =
            runProgram(fontforge,
                       {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                        QStringLiteral("import fontforge\nf = fontforge.open('r0.bdf')\n"
                                       "print(len([g for g in f.glyphs() if 0x410 <= g.unicode <= 0x44F]))\n")},
                       dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.trimmed().endsWith("64")) << r.out.toStdString();
    }
}

// Where each glyph of a real font lands: on the codes that read as its
// character through the table, or refused with the reason and nothing written.
TEST_F(ToolFonts, RealFontsLandWhereTheTableSaysOrAreRefused)
{
    // Absolute on every drive: the tool runs in folders of other drives on Windows.
    const QString misc = QFileInfo(QStringLiteral("/usr/share/fonts/X11/misc")).absoluteFilePath() + QLatin1Char('/');
    if (!QFile::exists(misc + QStringLiteral("6x13-ISO8859-5.pcf.gz")))
        GTEST_SKIP() << "xfonts-base is not installed";
    // One entry: phone 0x80 and "А" (Windows-1251 0xC0) both ways.
    const QString partial = writeFile(dir, QStringLiteral("partial.tra"),
                                      QByteArray("TMBK\x01\x00\x01\x00\x00\x00\x00\x00\x80\x00\xC0\x00", 16));
    // The default table in the folder the tool runs in: phone 0x86 is "Ж" (0xC6).
    QDir(dir.path()).mkdir(QStringLiteral("run"));
    // The tool runs in this folder of its own, where it finds a default table; the files it works
    // on lie outside and are given by full path.
    const QString runDir = path(QStringLiteral("run"));
    writeFile(dir, QStringLiteral("run/RussianUPLowerS100.tra"),
              QByteArray("TMBK\x01\x00\x01\x00\x00\x00\x00\x00\x86\x00\xC6\x00", 16));
    // Cuts one glyph's 12 bytes out of the fixed block, so that two codes can be compared
    // directly.
    const auto cell = [](const QByteArray& bytes, int code) { return bytes.mid(kRealFixedBlock + code * 12, 12); };
    const QByteArray blank(12, '\0');
    // States the expected landing places as relations between codes, so no glyph bytes need to be
    // written down here.
    struct Case {
        const char* name;
        QString font;
        QStringList options;
        int exitCode;
        QStringList said;                           // in the summary, or the refusal
        std::vector<std::pair<int, int>> sameGlyph; // codes that hold one glyph, not blank
        std::vector<int> blankCodes;
        std::vector<std::pair<int, int>> otherGlyph; // codes that hold different glyphs
    };
    const QString pt154 = misc + QStringLiteral("ter-u12n_pt154.pcf.gz");
    // With the partial table both 0x80 and 0xC0 read as "А" and get one glyph, so U+0402, which
    // 0x80 would otherwise hold, has no code left and is reported. With the default table 0x86
    // joins 0xC6 in the same way.
    std::vector<Case> cases = {
        {"a partial table",
         misc + QStringLiteral("6x13-ISO8859-5.pcf.gz"),
         {QStringLiteral("--table"), partial},
         0,
         {QStringLiteral("left out: 1 whose code the table gives to another character: U+0402"),
          QStringLiteral("(0x80)"), QStringLiteral("translation table ") + partial},
         {{0x80, 0xC0}},
         {},
         {}},
        {"the default table",
         misc + QStringLiteral("6x13.pcf.gz"),
         {},
         0,
         {QStringLiteral("translation table ./RussianUPLowerS100.tra")},
         {{0x86, 0xC6}},
         {},
         {}},
        {"no table",
         misc + QStringLiteral("6x13.pcf.gz"),
         {QStringLiteral("--no-table")},
         0,
         {QStringLiteral("no translation table")},
         {},
         {},
         {{0x86, 0xC6}}}, // 0x86 is "†" without the table
        {"both",
         misc + QStringLiteral("6x13.pcf.gz"),
         {QStringLiteral("--no-table"), QStringLiteral("--table"), partial},
         2,
         {QStringLiteral("--table and --no-table exclude each other")},
         {},
         {0x86, 0xC6},
         {}},
    };
    // The case is added only if this font is installed. Its charset must be refused with a hint at
    // the two encodings that can be forced.
    if (QFile::exists(pt154))
        cases.push_back(
            {"a charset the tool does not decode",
             pt154,
             {},
             1,
             {QStringLiteral("PARATYPE-PT154"), QStringLiteral("--encoding unicode reads ENCODING as Unicode"),
              QStringLiteral("--encoding raw as phone codes")},
             {},
             {0x86, 0xC6},
             {}});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString img = writeFile(dir, QStringLiteral("land%1.bin").arg(n), realFontImage());
        const QString srec = path(QStringLiteral("land%1.s3").arg(n++));
        // The last argument sets the working folder, which decides whether the default table is
        // found.
        const ProcessResult r =
            runTool(withOffset(QStringList{QStringLiteral("import-font"), img, QStringLiteral("Real"),
                                           QStringLiteral("0"), c.font, QStringLiteral("--srec"), srec}
                               << c.options),
                    runDir);
        ASSERT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        for (const QString& words : c.said)
            EXPECT_TRUE((c.exitCode ? r.err : r.out).contains(words.toUtf8()))
                << words.toStdString() << "\n"
                << r.out.toStdString() << r.err.toStdString();
        const QByteArray bytes = readFile(img);
        // A refusal must leave the image as built and create no record file.
        if (c.exitCode) {
            EXPECT_EQ(bytes, realFontImage());
            EXPECT_FALSE(QFile::exists(srec));
        }
        // The check against blank comes first, because two empty cells would also be equal.
        for (const auto& [one, other] : c.sameGlyph) {
            EXPECT_NE(cell(bytes, one), blank) << one;
            EXPECT_EQ(cell(bytes, one), cell(bytes, other)) << one << " " << other;
        }
        // The image starts blank, so these codes show that nothing was imported.
        for (int code : c.blankCodes)
            EXPECT_EQ(cell(bytes, code), blank) << code;
        // Without a table the two codes stand for different characters and must not share a glyph.
        for (const auto& [one, other] : c.otherGlyph) {
            EXPECT_NE(cell(bytes, other), blank) << other;
            EXPECT_NE(cell(bytes, one), cell(bytes, other)) << one << " " << other;
        }
    }
}

// An export imported back with the options the tool suggests puts every glyph
// back, also through FontForge's BDF of it and bdftopcf's PCF: a raw export
// by its charset, with the defaults; a Unicode export through a table under
// which two codes read as one character, one of them written as ENCODING -1 n
// (which FontForge writes back as ENCODING n).
TEST_F(ToolFonts, ExportsComeBackThroughThePeersOntoTheirCodes)
{
    // Absolute on every drive: the tool runs in folders of other drives on Windows.
    const QString misc = QFileInfo(QStringLiteral("/usr/share/fonts/X11/misc")).absoluteFilePath() + QLatin1Char('/');
    if (!QFile::exists(misc + QStringLiteral("6x13.pcf.gz")))
        GTEST_SKIP() << "xfonts-base is not installed";
    QDir(dir.path()).mkdir(QStringLiteral("run"));
    const QString runDir = path(QStringLiteral("run"));
    writeFile(dir, QStringLiteral("run/RussianUPLowerS100.tra"),
              QByteArray("TMBK\x01\x00\x01\x00\x00\x00\x00\x00\x86\x00\xC6\x00", 16));
    // Phone 0x80 is "А" both ways; 0xC0, which no entry maps, reads as "А" too.
    const QString partial = writeFile(dir, QStringLiteral("partial.tra"),
                                      QByteArray("TMBK\x01\x00\x01\x00\x00\x00\x00\x00\x80\x00\xC0\x00", 16));
    // Runs in the folder that holds a default table. The raw export must come back correctly
    // although that table is in reach.
    const auto tool = [&](QStringList args) { return runTool(withOffset(args), runDir); };
    // One pair of matching option sets, with the words that the export and the import summary must
    // contain.
    struct Case {
        const char* name;
        QStringList exportOptions, importOptions;
        const char* charset; // as the import's summary names it
        const char* inFile;  // what the export holds
        // A PCF keeps no ENCODING -1 n: bdftopcf writes code n, and FreeType
        // gives a PCF's glyphs no names, so n reads as the character U+00nn.
        bool throughPcf;
    };
    // In the second case 0x80 and 0xC0 both read as "А". One ENCODING cannot name both, so code
    // 0xC0 is written as -1 192 to keep its own glyph.
    const Case cases[] = {
        {"raw, with the defaults",
         {QStringLiteral("--encoding"), QStringLiteral("raw")},
         {},
         "(phone codes (charset ORVANE-PHONE))",
         "CHARSET_REGISTRY \"ORVANE\"\nCHARSET_ENCODING \"PHONE\"\n",
         true},
        {"Unicode, two codes for one character",
         {QStringLiteral("--table"), partial},
         {QStringLiteral("--table"), partial},
         "(Unicode (charset ISO10646-1), translation table ",
         "\nENCODING -1 192\n",
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each code its own glyph: Ђ on 0x80, А on 0xC0.
        const QString img = writeFile(dir, QStringLiteral("back%1.bin").arg(n), realFontImage());
        // Imported without a table on purpose. The two codes then hold different glyphs, and
        // mixing them up on the way back would change the image's hash.
        ASSERT_EQ(tool({QStringLiteral("import-font"), img, QStringLiteral("Real"), QStringLiteral("0"),
                        misc + QStringLiteral("6x13.pcf.gz"), QStringLiteral("--no-table"), QStringLiteral("--srec"),
                        path(QStringLiteral("b%1.s3").arg(n))})
                      .exitCode,
                  0);
        const QString exported = path(QStringLiteral("back%1.bdf").arg(n));
        const ProcessResult ex = tool(QStringList{QStringLiteral("export-font"), img, QStringLiteral("Real"),
                                                  QStringLiteral("0"), QStringLiteral("-o"), exported}
                                      << c.exportOptions);
        ASSERT_EQ(ex.exitCode, 0) << ex.err.toStdString();
        const QByteArray text = readFile(exported);
        // Shows that the export used the intended form; without this the round trip could pass for
        // another reason.
        EXPECT_TRUE(text.contains(c.inFile)) << text.left(800).toStdString();
        const QByteArray before = sha256Of(img);
        // The files to import back: the export itself, then the versions other programs make of
        // it, where those are installed.
        QStringList copies = {exported};
        if (const QString fontforge = peer(QStringLiteral("fontforge")); !fontforge.isEmpty()) {
            const QString prefix = QStringLiteral("ffback%1").arg(n);
            const ProcessResult ff =
                runProgram(fontforge,
                           {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                            QStringLiteral("import fontforge\nf = fontforge.open('%1')\n"
                                           "f.generate('%2.bdf', bitmap_type='bdf')\n")
                                .arg(exported, prefix)},
                           dir.path());
            ASSERT_EQ(ff.exitCode, 0) << ff.err.toStdString();
            // FontForge adds the size to the name, so exactly one file must match the prefix.
            const QStringList made = QDir(dir.path()).entryList({prefix + QStringLiteral("*.bdf")});
            ASSERT_EQ(made.size(), 1);
            copies << path(made.first());
        }
        if (const QString bdftopcf = peer(QStringLiteral("bdftopcf")); !bdftopcf.isEmpty() && c.throughPcf) {
            const QString pcf = path(QStringLiteral("back%1.pcf").arg(n));
            ASSERT_EQ(runProgram(bdftopcf, {QStringLiteral("-o"), pcf, exported}).exitCode, 0);
            copies << pcf;
        }
        // Gives each import of a case its own S-record name, since existing files are refused.
        int k = 0;
        for (const QString& copy : copies) {
            SCOPED_TRACE(copy.toStdString());
            const ProcessResult in =
                tool(QStringList{QStringLiteral("import-font"), img, QStringLiteral("Real"), QStringLiteral("0"), copy,
                                 QStringLiteral("--srec"), path(QStringLiteral("c%1-%2.s3").arg(n).arg(k++))}
                     << c.importOptions);
            ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
            // All 256 codes must be found again. One lost or merged glyph would lower the count
            // even if the hash check missed it.
            EXPECT_TRUE(in.out.startsWith("256 glyphs of ")) << in.out.toStdString();
            EXPECT_TRUE(in.out.contains(c.charset)) << in.out.toStdString();
            EXPECT_FALSE(in.out.contains("left out")) << in.out.toStdString();
            // Each copy is imported over the same image, which must keep its hash after every one.
            EXPECT_EQ(sha256Of(img), before);
        }
        ++n;
    }
}

} // namespace
