/*
 * Writes the sample firmware image and translation table into a temporary folder and reads them
 * back through the font and string code. The first group of tests shares one generated pair, so
 * its tests must leave both files as they are. Fonts are followed from the directory to the
 * variant headers to the glyph rows, which are packed again and compared with the image; strings
 * are followed from the table to the slots and the end mark behind them. The last test makes
 * folders of its own and looks at what a run leaves in and beside them.
 */
#include "sample/SampleFiles.h"
#include "base/CodePage.h"
#include "fonts/CharacterList.h"
#include "fonts/FontDirectory.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/ListReading.h"
#include "fonts/StoredPicture.h"
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace orvane;

namespace {

// The sample is generated once for all tests of this file.
class SampleFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failed ASSERT returns from here at once, so image and table stay null when the files
        // could not be written. An empty string from writeSampleFiles means success; other text is
        // the error.
        dir = new QTemporaryDir;
        ASSERT_TRUE(dir->isValid());
        ASSERT_EQ(writeSampleFiles(dir->filePath("run")), QString());
        image = new QString(QDir(dir->filePath("run")).filePath(kSampleImageName));
        table = new QString(QDir(dir->filePath("run")).filePath(kSampleTableName));
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also works after a set-up that stopped
        // early. Deleting dir removes the temporary folder with both files in it.
        delete image;
        delete table;
        delete dir;
    }
    static inline QTemporaryDir* dir = nullptr;
    static inline QString* image = nullptr;
    static inline QString* table = nullptr;
};

TEST_F(SampleFiles, ImageIsErasedFlashOfFourMebibytes)
{
    const QByteArray bytes = test::readFile(*image);
    // This must stop the test: for an empty array the index size() - 1 below would be -1. The
    // casts are needed because a signed char holding 0xFF would compare as -1 with 255.
    ASSERT_EQ(bytes.size(), 4 * 1024 * 1024);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[bytes.size() - 1]), 0xFF);
}

TEST_F(SampleFiles, FontsReadBackThroughTheReadersAndRepackExactly)
{
    FirmwareImage file(*image);
    ASSERT_TRUE(file.open().ok());
    const QByteArray dirBytes = file.read(kSampleFontDirectory, kFontDirectoryBytes).bytes;
    const auto fonts = ScanFontDirectory(bytesOf(dirBytes));
    ASSERT_GE(fonts.size(), 3u);
    EXPECT_LT(fonts.size(), 20u); // some found are invalid

    // Heights are collected by kind so that the checks after the loops can tell that both the
    // fixed and the proportional branch were really run.
    std::set<int> fixedHeights, propHeights;
    for (const FoundFont& f : fonts) {
        FontEntry entry = f.entry;
        for (int n : VariantNumbers(entry)) {
            // The first 20 bytes at a variant's offset are its header; it decides the reader, the
            // glyph width and where the bitmap block lies.
            const GlyphTableHeader h =
                GlyphTableHeader::fromBytes(bytesOf(file.read(entry.VariantOffset(n), 20).bytes));
            EXPECT_EQ(h.LastCode(), 255) << f.name.toStdString();
            CharacterList list;
            FontEntry loaded;
            GlyphTableHeader loadedHeader;
            const std::int32_t r = h.isFixed() ? ReadFixedGlyphs(entry, h, file, list, loaded, loadedHeader)
                                               : ReadProportionalGlyphs(entry, h, file, list, loaded, loadedHeader);
            ASSERT_EQ(r, 0) << f.name.toStdString() << " variant " << n;
            // Codes 0 to 255 give 256 rows. The test stops otherwise, since the rows are fetched
            // by code below, up to 0x86 = 134.
            ASSERT_EQ(list.recordCount(), 256);
            (h.isFixed() ? fixedHeights : propHeights).insert(h.Height());

            // Latin and Cyrillic letters carry ink: 'A' and the phone's 'Ж' (0x86).
            for (int code : {0x41, 0x86}) {
                const QImage p = pictureOf(list.at(code));
                int ink = 0;
                for (int y = 0; y < p.height(); ++y)
                    for (int x = 0; x < p.width(); ++x)
                        ink += p.pixel(x, y) == kInk;
                // Asking for more than three ink pixels keeps a stray dot from passing for a
                // letter.
                EXPECT_GT(ink, 3) << f.name.toStdString() << " code " << code;
            }

            // Packing the rows as read gives the block back byte for byte: glyphs
            // from 8 without gaps, bytes 0..7 and padding bits zero.
            const QByteArray block = file.read(h.BitmapOffset(), loaded.DataSize()).bytes;
            // Starts as zeros, so whatever PackGlyph leaves untouched must be zero in the image's
            // block too for the comparison to hold.
            QByteArray repacked(block.size(), '\0');
            MutableBytes out(reinterpret_cast<std::uint8_t*>(repacked.data()),
                             static_cast<std::size_t>(repacked.size()));
            // The running position in the block. A proportional block has eight bytes before its
            // first glyph, a fixed one has none.
            std::size_t p = h.isFixed() ? 0 : 8;
            for (const CharRecord& row : list.records()) {
                // Fixed glyphs share the width in the header; proportional rows carry their own.
                const int w = h.isFixed() ? h.Width() : row.CharWidth;
                ASSERT_EQ(row.CharPresent, 1);
                ASSERT_GT(w, 0);
                // Each row must start where the one before it ended. This catches gaps, overlaps
                // and rows out of code order before anything is packed.
                ASSERT_EQ(static_cast<std::size_t>(row.Offset), p) << "code " << row.Index;
                // Checked before packing, so that a wrong width or height ends the test instead of
                // writing past the end of the array.
                ASSERT_TRUE(rangeInside(p, GlyphBytes(w, h.Height()), out.size()));
                PackGlyph(pictureOf(row), w, out, p, h.Height());
                p += GlyphBytes(w, h.Height());
            }
            // The last glyph must end exactly at the end of the block, so DataSize() counts no
            // tail.
            EXPECT_EQ(p, static_cast<std::size_t>(block.size()));
            EXPECT_EQ(repacked, block) << f.name.toStdString() << " variant " << n;
        }
    }
    EXPECT_FALSE(fixedHeights.empty());
    EXPECT_FALSE(propHeights.empty());
    // Pointers are listed because an initializer list of the sets themselves would copy them.
    for (const auto* heights : {&fixedHeights, &propHeights})
        for (int hgt : *heights) {
            EXPECT_GE(hgt, 8);
            EXPECT_LE(hgt, 16);
        }
    EXPECT_TRUE(fixedHeights.count(8) && fixedHeights.count(16));
    EXPECT_TRUE(propHeights.count(16));
}

TEST_F(SampleFiles, StringTableReadsThroughTheTranslationTable)
{
    TranslationTable t;
    ASSERT_EQ(t.load(*table), 0);
    EXPECT_EQ(t.entryCount(), 128u);
    EXPECT_TRUE(t.roundTripsEveryPhoneCode());
    const QByteArray raw = test::readFile(*table);
    EXPECT_EQ(raw.left(4), QByteArray("TMBK"));
    // The byte after the four letters is 2 here, while the tables built in
    // StringEditorWindowTest.cpp carry 1 there.
    EXPECT_EQ(raw[4], 2);

    FirmwareImage file(*image);
    const StringAreaRead area = ReadStringArea(file, kSampleStringStart, kSampleStringEnd);
    ASSERT_TRUE(area.status.ok());
    // The start address is passed along so that slot offsets are addresses in the image, not
    // positions in the bytes read.
    const auto found = ScanStringTable(bytesOf(area.bytes), kSampleStringStart, t);
    ASSERT_GE(found.size(), 20u);
    QStringList texts;
    for (const StringSlot& s : found) {
        // Len covers the text and the zeros after it: a text of 9 characters has a Len of at least
        // 10.
        EXPECT_GT(s.Len, s.Text.size()); // at least one zero after each text
        EXPECT_FALSE(s.Text.isEmpty());
        texts << desktopToText(s.Text);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Сообщения")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ёмкость батареи")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Phonebook")));
    // The end mark follows the last slot, before the end of the area.
    const StringSlot& last = found.back();
    // Turns the image address back into a position in the area: a last slot at start + 100 with
    // Len 6 gives 106. If the area ended there, mid() would return fewer than four bytes and the
    // comparison would fail. The length 4 is given because the literal contains zeros.
    const qsizetype after = last.Offset - static_cast<qsizetype>(kSampleStringStart) + last.Len;
    EXPECT_EQ(area.bytes.mid(after, 4), QByteArray("\x20\x00\x00\x00", 4));
}

TEST_F(SampleFiles, RefusesToOverwriteAndWritesNothing)
{
    const QString run = dir->filePath("run");
    // The hash is taken before the second run into the same folder, so even a rewrite of the same
    // size with other content would show.
    const QByteArray before = test::sha256Of(*image);
    const QString error = writeSampleFiles(run);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::sha256Of(*image), before);

    // Only the table present: still refused, and no image appears.
    QTemporaryDir other;
    test::writeFile(other, kSampleTableName, "x");
    EXPECT_FALSE(writeSampleFiles(other.path()).isEmpty());
    // One of the two names being taken must stop the whole run, not just the writing of that file.
    EXPECT_FALSE(QFileInfo::exists(other.filePath(kSampleImageName)));
    EXPECT_EQ(test::readFile(other.filePath(kSampleTableName)), QByteArray("x"));
}

// A folder of its own is made under a temporary name and renamed when whole:
// nothing of a run stays beside it, a draft folder that a killed run left
// (".run.XXXXXX") does not stop the next, and the parents it made are made
// as usual. Into a folder that exists, the two files are added as before.
TEST(SampleFolder, IsMadeWholeBesideAnyLeftoverDraft)
{
    struct Case {
        const char* what;
        const char* target; // under the temporary folder
        bool existsEmpty;   // the target folder is there, empty
        bool leftoverDraft; // a killed run's draft folder beside it
    };
    const Case cases[] = {
        {"new folder", "run", false, false},
        {"after a killed run", "run", false, true},
        {"with new parents", "a/b/run", false, false},
        {"existing empty folder", "run", true, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QString::fromLatin1(c.target));
        // The folder in which a draft would appear: the temporary folder itself for "run", its a/b
        // for "a/b/run".
        const QString parent = QFileInfo(target).absolutePath();
        if (c.existsEmpty) {
            ASSERT_TRUE(QDir().mkpath(target)) << c.what;
        }
        if (c.leftoverDraft) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral(".run.AbC123")))) << c.what;
            test::writeFile(dir, QStringLiteral(".run.AbC123/") + kSampleImageName, "half");
        }
        ASSERT_EQ(writeSampleFiles(target), QString()) << c.what;
        // Hidden names are listed too, so a leftover starting with a dot would show. The expected
        // order below relies on the table's name sorting before the image's.
        QStringList inside = QDir(target).entryList(QDir::Files | QDir::Hidden);
        inside.sort();
        EXPECT_EQ(inside, (QStringList{QString::fromLatin1(kSampleTableName), QString::fromLatin1(kSampleImageName)}))
            << c.what;
        EXPECT_EQ(QFileInfo(QDir(target).filePath(kSampleImageName)).size(), kSampleImageSize) << c.what;
        QStringList beside = QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Takes out the draft planted above; in the other cases the name is not there and nothing
        // is removed. What remains must be the target alone.
        beside.removeAll(QStringLiteral(".run.AbC123"));
        EXPECT_EQ(beside, QStringList{QFileInfo(target).fileName()}) << c.what;
    }
}

} // namespace
