// The readers of translation and font files refuse what passes their limits,
// naming the limit; the limits of PO and CSV are arguments, so a small one
// stands for the real one here.
#include "interchange/Bdf.h"
#include "interchange/Csv.h"
#include "interchange/Po.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// PO text with a header entry, the one whose msgid is empty, then the given number of untranslated
// entries. The reader leaves the header out of its count: ten entries pass a limit of ten.
QByteArray poOf(int entries)
{
    QByteArray text = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (int i = 0; i < entries; ++i)
        text += "\n#: 0x" + QByteArray::number(i, 16) + "\nmsgid \"s" + QByteArray::number(i) + "\"\nmsgstr \"\"\n";
    return text;
}

// One record to a line with the header row first, so n rows make n + 1 records and the last stands
// on line n + 1.
QByteArray csvOf(int rows)
{
    QByteArray text = "offset,max bytes,text,translation\r\n";
    for (int i = 0; i < rows; ++i)
        text += "0x" + QByteArray::number(i, 16) + ",4,s,t\r\n";
    return text;
}

TEST(InputLimits, PoAndCsvFilesOfMoreEntriesThanTheLimitAreRefused)
{
    struct Case {
        const char* name;
        int count;
        std::size_t limit;
        bool ok;
    };
    const Case cases[] = {
        {"below", 9, 10, true},
        {"at", 10, 10, true},
        {"over", 11, 10, false},
    };
    for (const Case& c : cases) {
        const po::ReadResult po = po::read(poOf(c.count), c.limit);
        EXPECT_EQ(po.ok, c.ok) << "PO " << c.name;
        if (c.ok) {
            EXPECT_EQ(po.entries.size(), static_cast<std::size_t>(c.count)) << c.name;
        } else {
            EXPECT_TRUE(po.error.contains(QStringLiteral("10"))) << po.error.toStdString();
            EXPECT_GT(po.errorLine, 1);
        }
        // The header row is a record too.
        const csv::ReadResult csv = csv::read(csvOf(c.count), ',', c.limit + 1);
        EXPECT_EQ(csv.ok, c.ok) << "CSV " << c.name;
        if (c.ok) {
            EXPECT_EQ(csv.records.size(), static_cast<std::size_t>(c.count) + 1) << c.name;
        } else {
            EXPECT_TRUE(csv.error.contains(QStringLiteral("11"))) << csv.error.toStdString();
            EXPECT_EQ(csv.errorLine, c.count + 1);
            EXPECT_TRUE(csv.records.empty());
        }
    }
}

QByteArray bdfOf(const QByteArray& body)
{
    return "STARTFONT 2.1\nFONT x\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n" + body + "ENDFONT\n";
}

QByteArray glyph(int code, const QByteArray& bbx, const QByteArray& bitmap = "BITMAP\nENDCHAR\n")
{
    return "STARTCHAR g" + QByteArray::number(code) + "\nENCODING " + QByteArray::number(code) + "\nBBX " + bbx + "\n" +
           bitmap;
}

TEST(InputLimits, BdfFontsAreBoundedByTheirGlyphsPropertiesAndBitmaps)
{
    // Bitmaps made for a glyph's box, rows given or not: eight boxes of the
    // largest size are 16 MiB, the ninth is past the limit.
    QByteArray eight, nine;
    // A box of 4096 by 4096 at one bit a pixel is 2 MiB, so eight make 16777216 bytes. With no
    // BITMAP rows given, the boxes alone reach the limit, from a file of a few hundred bytes.
    for (int i = 0; i < 9; ++i) {
        const QByteArray g = glyph(i, "4096 4096 0 0", "ENDCHAR\n");
        nine += g;
        if (i < 8)
            eight += g;
    }
    // Both texts declare 4097 properties but only one holds that many. The other, with 4096, is
    // read, so the limit goes by the properties found, not by the count declared.
    QByteArray properties = "STARTPROPERTIES 4097\n";
    for (std::size_t i = 0; i < bdf::kMaxProperties; ++i)
        properties += "P" + QByteArray::number(static_cast<qulonglong>(i)) + " 1\n";
    const QByteArray atLimit = properties + "ENDPROPERTIES\n";
    const QByteArray overLimit = properties + "ONE_MORE 1\nENDPROPERTIES\n";
    struct Case {
        const char* name;
        QByteArray text;
        const char* refusal; // nothing: read
    };
    const Case cases[] = {
        {"bitmaps at the limit", bdfOf(eight), nullptr},
        {"bitmaps over the limit", bdfOf(nine), "16777216"},
        {"properties at the limit", bdfOf(atLimit), nullptr},
        {"properties over the limit", bdfOf(overLimit), "4096"},
    };
    for (const Case& c : cases) {
        const bdf::ReadResult r = bdf::read(c.text);
        EXPECT_EQ(r.ok, c.refusal == nullptr) << c.name << ": " << r.error.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(r.error.contains(QLatin1String(c.refusal))) << c.name << ": " << r.error.toStdString();
        }
    }
}

TEST(InputLimits, BdfGlyphsPastTheLimitAreRefusedAndCommentsPastTheirsDropped)
{
    QByteArray glyphs;
    glyphs.reserve(static_cast<qsizetype>(bdf::kMaxGlyphs + 1) * 48);
    // One glyph more than the limit. That they share code 1 does not stop the read earlier, and
    // their empty boxes add nothing to the bitmap total.
    for (std::size_t i = 0; i <= bdf::kMaxGlyphs; ++i)
        glyphs += "STARTCHAR g\nENCODING 1\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n";
    const bdf::ReadResult many = bdf::read(bdfOf(glyphs));
    EXPECT_FALSE(many.ok);
    EXPECT_TRUE(many.error.contains(QStringLiteral("262144"))) << many.error.toStdString();
    EXPECT_EQ(many.errorLine, 4 + 5 * static_cast<int>(bdf::kMaxGlyphs) + 1);

    QByteArray comments;
    for (int i = 0; i < 3 * bdf::kMaxComments; ++i)
        comments += "COMMENT c" + QByteArray::number(i) + "\n";
    // Comments past their limit do not fail the file: the first ones are kept in order, and the
    // glyph after the dropped ones is still read.
    const bdf::ReadResult read = bdf::read(bdfOf(comments + glyph(65, "8 1 0 0", "BITMAP\nFF\nENDCHAR\n")));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.font.comments.size(), bdf::kMaxComments);
    EXPECT_EQ(read.font.comments.front(), "c0");
    EXPECT_EQ(read.font.comments.back(), "c" + QByteArray::number(bdf::kMaxComments - 1));
    ASSERT_EQ(read.font.glyphs.size(), 1u);
    EXPECT_TRUE(read.font.glyphs[0].pixel(7, 0));
}

} // namespace
