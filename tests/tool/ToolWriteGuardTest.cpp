// import-font writes only what the variant owns: a character table that
// makes its glyph block reach over other fonts, or that lies on its own
// block, refuses the import with both files as they were.
#include "fonts/FontImageBuilder.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane::test;

namespace {

// One glyph for code 0, one column of 16 rows, in phone codes.
QByteArray oneGlyphBdf()
{
    QByteArray bdf = "STARTFONT 2.1\nFONT x\nSIZE 16 75 75\nFONTBOUNDINGBOX 1 16 0 0\nCHARS 1\n"
                     "STARTCHAR c0\nENCODING 0\nSWIDTH 0 0\nDWIDTH 1 0\nBBX 1 16 0 0\nBITMAP\n";
    for (int row = 0; row < 16; ++row)
        bdf += "80\n";
    return bdf + "ENDCHAR\nENDFONT\n";
}

// The directory at 0; font 0 "Big", proportional, height 16, codes 0-1, its
// header at 0x1000, its table at `table`, its block at 0x2000, the table
// giving code 1 the offset `lastOffset`; fonts 1-3, fixed 8x16, with their
// headers at 0x3000, 0x4000 and 0x5000 and their blocks from 0x12000.
QByteArray layoutImage(std::uint32_t table, std::uint16_t lastOffset)
{
    FontImageBuilder img(0x13000, '\0');
    img.emptyDirectory(0);
    img.slot(0, 0, SlotSpec{"Big", 1, 1, 0, {0x1000, 0, 0, 0, 0}});
    img.header(0x1000, {0, 16, 1, table, 0x2000}).table(table, {{1, 1, 8}, {1, 1, lastOffset}});
    const char* names[] = {"A", "B", "C"};
    for (int f = 0; f < 3; ++f) {
        const auto header = static_cast<std::uint32_t>(0x3000 + 0x1000 * f);
        const auto block = static_cast<std::uint32_t>(0x12000 + 0x100 * f);
        img.slot(0, f + 1, SlotSpec{names[f], 1, 1, 32, {header, 0, 0, 0, 0}});
        img.header(header, {8, 16, 1, 0, block});
    }
    return img.bytes();
}

TEST(ToolWriteGuard, ABlockOverWhatTheVariantDoesNotOwnRefusesTheImport)
{
    struct Case {
        const char* what;
        std::uint32_t table;
        std::uint16_t lastOffset;
        const char* refusal; // empty: written
        int moreLines;
    };
    const Case cases[] = {
        {"a block within its own bytes", 0x1020, 10, "", 0},
        {"code 1 at 0xF000: a block of 61442 bytes over three headers", 0x1020, 0xF000,
         "the new glyph block at 0x2000 (61442 bytes) overlaps the header of variant 0 of font \"A\" at 0x3000", 2},
        {"the table at the bitmap offset", 0x2000, 10,
         "the new character table at 0x2000 (8 bytes) overlaps the new glyph block at 0x2000 (12 bytes)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QByteArray bytes = layoutImage(c.table, c.lastOffset);
        const QString image = writeFile(dir, QStringLiteral("image.bin"), bytes);
        const QString bdf = writeFile(dir, QStringLiteral("in.bdf"), oneGlyphBdf());
        const QString s3 = dir.filePath(QStringLiteral("out.s3"));
        const ProcessResult r =
            runTool({QStringLiteral("import-font"), image, QStringLiteral("Big"), QStringLiteral("0"), bdf,
                     QStringLiteral("--srec"), s3, QStringLiteral("--encoding"), QStringLiteral("raw"),
                     QStringLiteral("--offset"), QStringLiteral("0")});
        if (!*c.refusal) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_NE(readFile(image), bytes);
            EXPECT_TRUE(QFile::exists(s3));
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.refusal)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("nothing was written")) << r.err.toStdString();
        // The other overlaps, one line each, after the message.
        EXPECT_EQ(r.err.count("\n  "), c.moreLines) << r.err.toStdString();
        EXPECT_EQ(readFile(image), bytes);
        EXPECT_FALSE(QFile::exists(s3));
    }
}

} // namespace
