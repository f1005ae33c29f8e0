#include "fonts/FontImageBuilder.h"
#include "interchange/Bdf.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include "base/ByteOrder.h"
#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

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

constexpr std::uint32_t kDirectory = 0x100;
constexpr std::uint32_t kFixedHeader = 0x600, kFixedBlock = 0x800;
constexpr std::uint32_t kPropHeader = 0x620, kPropTable = 0x1000, kPropBlock = 0x1200;
constexpr int kFixedW = 6, kFixedH = 10, kFixedCount = 128;
constexpr int kPropH = 12, kPropCount = 96;

// An image with font "Fix" in slot 2 (fixed variant 0, 6 x 10, codes 0-7F;
// proportional variant 2, height 12, codes 0-5F) and font "Other" in slot 5.
// The proportional glyphs lie from block offset 8 in code order without gaps,
// the largest offset on the last code, absent characters 0,0,0, and padding
// bits clear: the layout the font writer produces, so a read-then-write gives
// the same bytes.
struct FontFixture {
    QByteArray image;
    std::vector<TableSpec> table;
    int propBlockSize = 0;
    int presentProportional = 0;
};

FontFixture fontFixture()
{
    std::mt19937 rng(7);
    auto byte = [&rng] { return static_cast<char>(rng() & 0xFF); };
    FontFixture f;
    FontImageBuilder b(0x2000, '\xFF');
    b.emptyDirectory(kDirectory);

    QByteArray fixed;
    for (int c = 0; c < kFixedCount; ++c) {
        for (int x = 0; x < kFixedW; ++x)
            fixed += byte();
        for (int x = 0; x < kFixedW; ++x)
            fixed += static_cast<char>(byte() & 0x03); // rows 8 and 9; bits 2-7 are padding
    }
    b.header(kFixedHeader, {kFixedW, kFixedH, kFixedCount - 1, 0, kFixedBlock});
    b.put(kFixedBlock, fixed);

    QByteArray prop(8, '\0');
    for (int c = 0; c < kPropCount; ++c) {
        if (c % 7 == 3 && c != kPropCount - 1) {
            f.table.push_back({0, 0, 0});
            continue;
        }
        const int w = 1 + static_cast<int>(rng() % 9);
        f.table.push_back({1, static_cast<std::uint8_t>(w), static_cast<std::uint16_t>(prop.size())});
        for (int x = 0; x < w; ++x)
            prop += byte();
        for (int x = 0; x < w; ++x)
            prop += static_cast<char>(byte() & 0x0F);
        ++f.presentProportional;
    }
    f.propBlockSize = static_cast<int>(prop.size());
    b.header(kPropHeader, {0, kPropH, kPropCount - 1, kPropTable, kPropBlock});
    b.table(kPropTable, f.table);
    b.put(kPropBlock, prop);

    b.slot(kDirectory, 2,
           {"Fix", 1, 1, static_cast<std::uint16_t>(fixed.size()), {kFixedHeader, 0, kPropHeader, 0, 0}});
    b.slot(kDirectory, 5, {"Other", 1, 1, 0, {0, 0, 0, 0, kFixedHeader}});
    b.slot(kDirectory, 7, {"Bad\x01", 1, 1, 0, {kFixedHeader, 0, 0, 0, 0}});
    f.image = b.bytes();
    return f;
}

QString dirOffset() { return QStringLiteral("0x%1").arg(kDirectory, 0, 16); }

class ToolFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = fontFixture();
        image = writeFile(dir, QStringLiteral("img.bin"), fixture.image);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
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
    struct Expected {
        int number;
        std::uint32_t headerOffset;
        const char* kind;
        int width, height, lastCode;
        std::uint32_t charTable, bitmap;
        int dataSize;
    };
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
    EXPECT_EQ(other.value(QStringLiteral("variants")).toArray()[0].toObject().value(QStringLiteral("number")).toInt(),
              4);

    const ProcessResult text = runTool({QStringLiteral("fonts"), image, QStringLiteral("--offset"), dirOffset()});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("0  slot 2  \"Fix\""));
    EXPECT_TRUE(text.out.contains("variant 2: header 0x620, proportional"));
}

TEST_F(ToolFonts, ExportedBdfHoldsEveryPresentGlyph)
{
    const bdf::ReadResult fixed =
        bdf::read(exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("f.bdf")));
    ASSERT_TRUE(fixed.ok) << fixed.error.toStdString();
    EXPECT_EQ(fixed.font.ascent, kFixedH);
    EXPECT_EQ(fixed.font.descent, 0);
    ASSERT_EQ(fixed.font.glyphs.size(), static_cast<std::size_t>(kFixedCount));
    // Code 0x41, unpacked straight from the block, against its BDF bitmap.
    const Bytes all(reinterpret_cast<const std::uint8_t*>(fixture.image.constData()),
                    static_cast<std::size_t>(fixture.image.size()));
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
    EXPECT_GT(ink, 0);

    const bdf::ReadResult prop =
        bdf::read(exportFont(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("p.bdf")));
    ASSERT_TRUE(prop.ok);
    ASSERT_EQ(prop.font.glyphs.size(), static_cast<std::size_t>(fixture.presentProportional));
    for (const bdf::Glyph& pg : prop.font.glyphs) {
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
    bool ran = false;
    if (const QString bdftopcf = peer(QStringLiteral("bdftopcf")); !bdftopcf.isEmpty()) {
        ran = true;
        for (const char* name : {"f", "p"}) {
            const ProcessResult r =
                runProgram(bdftopcf, {QStringLiteral("-o"), path(QStringLiteral("%1.pcf").arg(name)),
                                      path(QStringLiteral("%1.bdf").arg(name))});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_GT(QFileInfo(path(QStringLiteral("%1.pcf").arg(name))).size(), 0);
        }
    }
    if (const QString fontforge = peer(QStringLiteral("fontforge")); !fontforge.isEmpty()) {
        ran = true;
        const ProcessResult r = runProgram(fontforge,
                                           {QStringLiteral("-quiet"), QStringLiteral("-lang=py"), QStringLiteral("-c"),
                                            QStringLiteral("import fontforge\n"
                                                           "f = fontforge.open('p.bdf')\n"
                                                           "print(len([g for g in f.glyphs() if g.encoding >= 0]))\n")},
                                           dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.trimmed().endsWith(QByteArray::number(fixture.presentProportional))) << r.out.toStdString();
    }
    if (!ran)
        GTEST_SKIP() << "neither bdftopcf nor fontforge is installed";
}

TEST_F(ToolFonts, UnchangedBdfImportLeavesTheImageByteIdentical)
{
    struct Case {
        const char* variant;
        std::uint32_t first, end; // the bytes the S-record file covers
    };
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
        QByteArray expected = fixture.image.mid(c.first, c.end - c.first);
        if (QLatin1String(c.variant) == QLatin1String("2")) // the gap between table and block is not in the file
            expected.replace(kPropCount * 4, kPropBlock - kPropTable - kPropCount * 4,
                             QByteArray(kPropBlock - kPropTable - kPropCount * 4, '\0'));
        EXPECT_EQ(srecCatBytes(srec, c.first, c.end, path(QStringLiteral("v%1.out").arg(c.variant))), expected)
            << c.variant;
        const ProcessResult v = runTool({QStringLiteral("verify"), srec, image});
        EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
    }
}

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
    const QString written = path(QStringLiteral("ff-%1.bdf").arg(kPropH));
    ASSERT_TRUE(QFile::exists(written));
    ASSERT_NE(readFile(written), readFile(path(QStringLiteral("p.bdf"))));
    const QByteArray before = sha256Of(image);
    const ProcessResult r =
        runTool({QStringLiteral("import-font"), image, QStringLiteral("Fix"), QStringLiteral("2"), written,
                 QStringLiteral("--srec"), path(QStringLiteral("ff.s3")), QStringLiteral("--offset"), dirOffset()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QByteArray::number(fixture.presentProportional) + " glyphs")) << r.out.toStdString();
    EXPECT_EQ(sha256Of(image), before);
}

TEST_F(ToolFonts, ProportionalImportSetsWidthAndPresence)
{
    // Code 0 one column narrower, code 3 (absent) made present one column wide:
    // the font keeps its size, and every glyph still fits before the kept one.
    const int w0 = fixture.table[0].width;
    ASSERT_GE(w0, 2);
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
    EXPECT_EQ(b[kPropTable + 0], 1);
    EXPECT_EQ(b[kPropTable + 1], w0 - 1);
    EXPECT_EQ(readLe16(b, kPropTable + 2), 8);
    EXPECT_EQ(b[kPropTable + 12], 1);
    EXPECT_EQ(b[kPropTable + 13], 1);
    // Code 0: one pixel on the baseline, the bottom row 11 of the cell: band 1, bit 3.
    EXPECT_EQ(b[kPropBlock + 8], 0);
    EXPECT_EQ(b[kPropBlock + 8 + (w0 - 1)], 0x08);
    // Code 3's glyph comes after codes 0-2: rows 0 and 11 of one column.
    const int at3 = 8 + 2 * (w0 - 1) + 2 * fixture.table[1].width + 2 * fixture.table[2].width;
    EXPECT_EQ(readLe16(b, kPropTable + 14), at3);
    EXPECT_EQ(b[kPropBlock + static_cast<std::uint32_t>(at3)], 0x01);
    EXPECT_EQ(b[kPropBlock + static_cast<std::uint32_t>(at3) + 1], 0x08);
    const ProcessResult v = runTool({QStringLiteral("verify"), path(QStringLiteral("e.s3")), image});
    EXPECT_EQ(v.exitCode, 0) << v.err.toStdString();
}

TEST_F(ToolFonts, RefusedImportsWriteNothing)
{
    exportFont(QStringLiteral("Fix"), QStringLiteral("2"), QStringLiteral("p.bdf"));
    QByteArray wider = readFile(path(QStringLiteral("p.bdf")));
    // Code 0 one column wider: the glyphs laid out after it reach into the kept glyph.
    const qsizetype at = wider.indexOf("DWIDTH ");
    wider.replace(at, wider.indexOf('\n', at) - at, "DWIDTH " + QByteArray::number(fixture.table[0].width + 1) + " 0");
    writeFile(dir, QStringLiteral("wider.bdf"), wider);
    writeFile(dir, QStringLiteral("broken.bdf"),
              "STARTFONT 2.1\nSTARTCHAR a\nBBX 1 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n");
    writeFile(dir, QStringLiteral("taken.s3"), "S705A002000058\r\n");

    struct Case {
        QString variant, bdf, srec, font;
        int exitCode;
        const char* message;
    };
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

TEST_F(ToolFonts, NoImageWritesOnlyTheSRecordFile)
{
    exportFont(QStringLiteral("Fix"), QStringLiteral("0"), QStringLiteral("f.bdf"));
    QByteArray changed = readFile(path(QStringLiteral("f.bdf")));
    const qsizetype bitmap = changed.indexOf("BITMAP\n", changed.indexOf("ENCODING 65\n"));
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
    for (std::uint32_t x = 0; x < kFixedW && first == 0; ++x)
        if ((static_cast<std::uint8_t>(fixture.image[kFixedBlock + 65 * 12 + x]) & 1) == 0)
            first = kFixedBlock + 65 * 12 + x;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(v.err.contains("byte at 0x" + QByteArray::number(first, 16).toUpper())) << v.err.toStdString();
}

} // namespace
