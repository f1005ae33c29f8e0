/*
 * Runs readVariant and readFontDirectory on a small font image that is written anew for each test.
 * A request names the image, the directory, a font and a variant; the outcome brings back glyph
 * rows, or a problem and a message for it. Later tests change bytes or cut the image short to show
 * which faults refuse the read and which only add a note. Those altered bytes go to files of their
 * own, so the fixture's image keeps its content.
 */
#include "operations/ReadVariant.h"

#include "operations/WriteFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::ops {
namespace {

using namespace orvane::test;

class ReadVariantOperation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = writeFile(dir, QStringLiteral("img.bin"), writeFixtureImage());
    }
    // Takes the image path at the time of the call, so the request is usable only after SetUp has
    // written the file.
    ReadVariantRequest request(int font, int variant = 0) const
    {
        ReadVariantRequest r;
        r.imagePath = image;
        r.directoryOffset = kWriteDirectory;
        r.font = font;
        r.variant = variant;
        return r;
    }

    QTemporaryDir dir;
    QString image;
};

TEST_F(ReadVariantOperation, ReadsOrRefusesWithTheProblemNamed)
{
    struct Case {
        const char* name;
        ReadVariantRequest request;
        VariantReadProblem problem;
        std::size_t rows;
        const char* inMessage; // a part of the Russian message, or nothing
    };
    ReadVariantRequest missing = request(kFits);
    missing.imagePath = dir.filePath(QStringLiteral("none.bin"));
    ReadVariantRequest givenEntry = request(kFits);
    // A request can carry its own entry. This empty one has no variants, so the read is refused
    // although font kFits has variant 0 in the directory: the given entry counts, not the
    // directory's.
    givenEntry.entry = FontEntry{};
    const Case cases[] = {
        {"Proportional", request(kFits), VariantReadProblem::None, 4, nullptr},
        {"Fixed", request(kFixed), VariantReadProblem::None, 4, nullptr},
        {"AllCodesOfABigVariant", request(kOverlap), VariantReadProblem::None, 256, nullptr},
        {"NoSuchVariant", request(kFits, 1), VariantReadProblem::NoVariant, 0, "нет варианта 1 (его варианты: 0)"},
        {"VariantNumberOutOfRange", request(kFits, 7), VariantReadProblem::NoVariant, 0, "нет варианта 7"},
        {"NoSuchFont", request(9), VariantReadProblem::NoFont, 0, "6 шрифтов: шрифта 9 нет"},
        {"ImageMissing", missing, VariantReadProblem::ImageNotOpen, 0, "Не удалось открыть прошивку"},
        {"EntryWithoutVariants", givenEntry, VariantReadProblem::NoVariant, 0, "(его варианты: нет)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VariantReadOutcome v = readVariant(c.request);
        EXPECT_EQ(v.problem, c.problem);
        // done() has to agree with the problem field, so a caller may test either one.
        EXPECT_EQ(v.done(), c.problem == VariantReadProblem::None);
        EXPECT_EQ(v.rows.size(), c.rows);
        if (c.inMessage) {
            EXPECT_TRUE(v.message.text().contains(QString::fromUtf8(c.inMessage))) << v.message.text().toStdString();
        } else {
            EXPECT_TRUE(v.message.isEmpty());
        }
        // Every read, refused or not, leaves the image as it was.
        EXPECT_EQ(readFile(image), writeFixtureImage());
    }
}

TEST_F(ReadVariantOperation, KeepsTheEntryWithTheBlockSizeReadAndTheImageForTheWrite)
{
    const VariantReadOutcome v = readVariant(request(kOverlap));
    ASSERT_TRUE(v.done());
    EXPECT_EQ(v.entry.DataSize(), 16u); // the block ends with the glyph that starts furthest in: 0xFF, 11 + 5
    EXPECT_EQ(v.header.LastCode(), 0xFFu);
    EXPECT_EQ(v.headerOffset, 0x640u);
    EXPECT_TRUE(v.image.isOpen());
    EXPECT_EQ(v.image.path(), image);
    EXPECT_TRUE(v.notes.empty());
    // The place read is kept as font name, variant number and image path, in that order.
    EXPECT_EQ(v.where.args(), QStringList({QStringLiteral("Overlap"), QStringLiteral("0"), image}));
}

TEST_F(ReadVariantOperation, UnreadableVariantsAndBlocksPastTheEndAreSaid)
{
    // Directory entries are 52 bytes long, so 3 * 52 + 24 below reaches the two-byte field at 24
    // in the entry with index 3.
    QByteArray bytes = writeFixtureImage();
    // Fixed with DataSize 0: nothing to read.
    putLe16(bytes, kWriteDirectory + 3 * 52 + 24, 0);
    const QString unreadable = writeFile(dir, QStringLiteral("u.bin"), bytes);
    ReadVariantRequest r = request(kFixed);
    r.imagePath = unreadable;
    const VariantReadOutcome u = readVariant(r);
    EXPECT_EQ(u.problem, VariantReadProblem::Unreadable);
    EXPECT_TRUE(u.message.text().contains(QStringLiteral("DataSize шрифта равен 0"))) << u.message.text().toStdString();

    // The image cut inside the fixed block: read, the rest as zeros, and a note.
    const QString cut = writeFile(dir, QStringLiteral("c.bin"), writeFixtureImage().left(0xE0A));
    // 0xE0A is ten bytes past 0xE00, so the file holds half of the 20-byte block.
    r.imagePath = cut;
    const VariantReadOutcome c = readVariant(r);
    ASSERT_TRUE(c.done()) << c.text().toStdString();
    EXPECT_TRUE(c.blockPastEnd);
    // Stops the test on any other size, because notes[0] below needs an element.
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_TRUE(c.notes[0].text().contains(QStringLiteral("выходит за конец прошивки")));

    // A header whose glyphs would take more than any block holds is not read at all.
    QByteArray huge = writeFixtureImage();
    // 255 pixels in one direction take 32 whole bytes, and 32 * 255 makes 8160 bytes a glyph.
    // Codes 0 to 0xFFFF are 65536 glyphs, so 8160 * 65536 gives the 534773760 expected in the
    // message.
    huge.replace(0x660, 20, headerBytes({255, 255, 0xFFFF, 0, 0xE00}));
    r.imagePath = writeFile(dir, QStringLiteral("h.bin"), huge);
    const VariantReadOutcome h = readVariant(r);
    EXPECT_EQ(h.problem, VariantReadProblem::TooManyGlyphs);
    EXPECT_TRUE(h.rows.empty());
    EXPECT_TRUE(h.message.text().contains(QStringLiteral("534773760"))) << h.message.text().toStdString();
}

TEST_F(ReadVariantOperation, AnExportReadsAFixedVariantOnlyUpToItsBlocksEnd)
{
    QByteArray bytes = writeFixtureImage();
    putLe16(bytes, 0x660 + 8, 9); // ten codes of five bytes in a 20-byte block: six start outside
    const QString longer = writeFile(dir, QStringLiteral("l.bin"), bytes);
    ReadVariantRequest r = request(kFixed);
    r.imagePath = longer;
    r.onlyGlyphsInsideBlock = true;
    const VariantReadOutcome v = readVariant(r);
    ASSERT_TRUE(v.done()) << v.text().toStdString();
    // Glyphs start at 0, 5, 10 and 15 inside the 20-byte block. The other six start at 20, 25 and
    // so on up to 45, and are counted instead of returned.
    EXPECT_EQ(v.leftOutsideBlock, 6);
    EXPECT_EQ(v.rows.size(), 4u);
    r.onlyGlyphsInsideBlock = false;
    // Without the flag the same request returns all ten codes, those that start past the block
    // included.
    EXPECT_EQ(readVariant(r).rows.size(), 10u);
}

TEST_F(ReadVariantOperation, TheDirectoryIsReadOrRefused)
{
    const FontDirectoryOutcome d = readFontDirectory(image, kWriteDirectory);
    ASSERT_TRUE(d.done());
    ASSERT_EQ(d.fonts.size(), 6u);
    EXPECT_EQ(d.fonts[kOverlap].name, QStringLiteral("Overlap"));
    const FontDirectoryOutcome past = readFontDirectory(image, 0x1000);
    EXPECT_TRUE(past.refused());
    EXPECT_EQ(past.message.args(), QStringList({image, QStringLiteral("4096"), QStringLiteral("0x1000")}));
    EXPECT_TRUE(readFontDirectory(dir.filePath(QStringLiteral("none.bin")), 0).refused());
}

} // namespace
} // namespace orvane::ops
