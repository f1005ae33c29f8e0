#include "app/FontEditorWindow.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/StoredPicture.h"
#include "support/FontEditorControls.h"

#include "fonts/FontImageBuilder.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr std::uint32_t kDir = 0x400;
const QString kUnsaved = QStringLiteral("Вы не сохранили внесенные изменения. Все равно продолжить?");

// A small image: fonts in slots 2, 5 and 9, invalid slots around them.
//   slot 2 "Alpha": variants 0 (fixed 8x8, 4 codes) and 2 (proportional, 3 codes)
//   slot 5 "Beta":  no variants
//   slot 9 "Gamma": Mark1 0, so not a valid slot
QByteArray sampleImage()
{
    FontImageBuilder b(0x1000, '\xFF');
    b.emptyDirectory(kDir);
    b.slot(kDir, 0, {"Bad\x80", 1, 1, 0, {0x800, 0, 0, 0, 0}});
    b.slot(kDir, 2, {"Alpha", 1, 1, 32, {0x800, 0, 0x900, 0, 0}});
    b.slot(kDir, 5, {"Beta", 1, 1, 0, {0, 0, 0, 0, 0}});
    b.slot(kDir, 7, {"Marks", 1, 0, 0, {0x800, 0, 0, 0, 0}});
    b.slot(kDir, 9, {"Gamma", 0, 1, 32, {0, 0, 0, 0, 0x800}}); // Mark1 0: left out
    b.header(0x800, {8, 8, 3, 0, 0xA00});
    QByteArray glyphs;
    for (int c = 0; c < 4; ++c)
        glyphs += QByteArray(8, static_cast<char>(1 << c));
    b.put(0xA00, glyphs);
    b.header(0x900, {0, 16, 2, 0x940, 0xB00});
    b.table(0x940, {{1, 5, 0}, {0, 5, 10}, {1, 7, 20}});
    b.put(0xB00, QByteArray(34, '\x81'));
    return b.bytes();
}

class FontReadingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        w = std::make_unique<FontEditorWindow>(nullptr, dir.filePath("orvane.ini"));
        imagePath = writeFile(dir, "S10XEVL1.BIN", sampleImage());
        ui(w).imageField->setFileName(imagePath);
        ui(w).seFontTableOffset->setValue(static_cast<int>(kDir));
    }
    void TearDown() override { w.reset(); }
    void chooseFont(int i)
    {
        ui(w).fontList->setCurrentIndex(i);
        ui(w).ComboBox1Change();
    }
    QStringList variantItems() const
    {
        QStringList items;
        for (int i = 0; i < ui(w).variantList->count(); ++i)
            items << ui(w).variantList->itemText(i);
        return items;
    }

    QTemporaryDir dir;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> w;
    QString imagePath;
};

TEST_F(FontReadingWindow, DirectoryReadListsValidSlotsWithNoSelection)
{
    ui(w).Button3Click();
    ASSERT_EQ(w->fontSession.FontCount, 2); // "Gamma" has Mark1 0
    ASSERT_EQ(ui(w).fontList->count(), 2);
    EXPECT_EQ(ui(w).fontList->itemText(0), "Alpha");
    EXPECT_EQ(ui(w).fontList->itemText(1), "Beta");
    EXPECT_EQ(ui(w).fontList->currentIndex(), -1);
    EXPECT_TRUE(ui(w).fontList->isEnabled());
    EXPECT_EQ(w->fontSession.CompactDirectory[0].VariantOffset(2), 0x900u);
    EXPECT_EQ(w->fontSession.CompactDirectory[1].raw,
              FontEntry::fromBytes(bytesOf(sampleImage().mid(kDir + 5 * 52, 52))).raw);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FontReadingWindow, ChoosingAFontListsItsVariantsAndSetsTheReadButton)
{
    ui(w).Button3Click();
    chooseFont(0);
    EXPECT_EQ(variantItems(), QStringList({"0", "2"}));
    EXPECT_EQ(ui(w).variantList->currentIndex(), 0);
    EXPECT_TRUE(ui(w).readVariantButton->isEnabled());

    chooseFont(1); // no variants
    EXPECT_TRUE(variantItems().isEmpty());
    EXPECT_EQ(ui(w).variantList->currentIndex(), -1);
    EXPECT_FALSE(ui(w).readVariantButton->isEnabled());

    chooseFont(0);
    ui(w).variantList->setCurrentIndex(1);
    ui(w).cbFontVariantsChange();
    EXPECT_TRUE(ui(w).readVariantButton->isEnabled());

    // A new directory read keeps the variant list and the button as they were.
    ui(w).Button3Click();
    EXPECT_EQ(ui(w).fontList->currentIndex(), -1);
    EXPECT_EQ(variantItems(), QStringList({"0", "2"}));
    EXPECT_TRUE(ui(w).readVariantButton->isEnabled());
}

TEST_F(FontReadingWindow, ReadingAVariantFillsTheListAndEnablesWriting)
{
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).Button1Click();
    ASSERT_EQ(ui(w).characters->recordCount(), 4);
    EXPECT_TRUE(ui(w).writeButton->isEnabled());
    EXPECT_EQ(ui(w).characters->currentRow(), 0);
    EXPECT_EQ(ui(w).grid->currentIndex().row(), 0);
    EXPECT_FALSE(w->fontSession.UnsavedChanges);
    EXPECT_EQ(w->fontSession.LoadedHeader.BitmapOffset(), 0xA00u);
    EXPECT_EQ(w->fontSession.LoadedFontEntry.DataSize(), 32);
    EXPECT_EQ(pictureOf(ui(w).characters->at(3)).pixel(0, 3), kInk);
    EXPECT_EQ(pictureOf(ui(w).characters->at(3)).pixel(0, 2), kBackground);

    // Variant 2, proportional: the computed size goes into the loaded entry; the
    // directory keeps the slot as read.
    ui(w).variantList->setCurrentIndex(1);
    ui(w).cbFontVariantsChange();
    ui(w).Button1Click();
    ASSERT_EQ(ui(w).characters->recordCount(), 3);
    EXPECT_EQ(ui(w).characters->at(1).CharPresent, 0);
    EXPECT_EQ(w->fontSession.LoadedFontEntry.DataSize(), 34);
    EXPECT_EQ(w->fontSession.CompactDirectory[0].DataSize(), 32);
    EXPECT_FALSE(ui(w).characters->at(0).Fixed);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FontReadingWindow, UnsavedQuestionGuardsBothReads)
{
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).Button1Click();
    ui(w).characters->editAndPost([](CharRecord& r) { r.CharWidth = 1; });
    ASSERT_TRUE(w->fontSession.UnsavedChanges);

    boxes.answer(MsgAnswer::No);
    ui(w).Button1Click();
    boxes.answer(MsgAnswer::No);
    ui(w).Button3Click();
    ASSERT_EQ(boxes.texts(), QStringList({kUnsaved, kUnsaved}));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Вопрос"));
    EXPECT_TRUE(w->fontSession.UnsavedChanges);
    EXPECT_EQ(ui(w).characters->recordCount(), 4);
    EXPECT_EQ(ui(w).characters->at(0).CharWidth, 1);
    EXPECT_EQ(ui(w).fontList->currentIndex(), 0);

    boxes.answerYes();
    ui(w).Button3Click();
    EXPECT_FALSE(w->fontSession.UnsavedChanges);
    EXPECT_FALSE(ui(w).characters->isOpen());
    EXPECT_EQ(ui(w).characters->recordCount(), 0);
    EXPECT_TRUE(ui(w).writeButton->isEnabled()); // the directory read leaves it as it was
}

TEST_F(FontReadingWindow, MissingImage)
{
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).Button1Click();
    ui(w).imageField->setFileName(dir.filePath("nowhere.bin"));

    // The directory read fails silently, after emptying the list.
    ui(w).Button3Click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ui(w).fontList->count(), 2);
    EXPECT_EQ(ui(w).characters->recordCount(), 0);

    // "Прочесть" shows the system's text with no caption and changes nothing.
    ui(w).fontList->setCurrentIndex(0);
    const GlyphTableHeader before = w->fontSession.LoadedHeader;
    ui(w).Button1Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(boxes.shown()[0].caption, QString());
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_EQ(w->fontSession.LoadedHeader.raw, before.raw);
    EXPECT_TRUE(ui(w).writeButton->isEnabled());
}

TEST_F(FontReadingWindow, ReadWithNoFontSelectedDoesNothing)
{
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).Button1Click();
    ui(w).characters->editAndPost([](CharRecord&) {});
    ui(w).fontList->setCurrentIndex(-1);
    ui(w).Button1Click();
    EXPECT_TRUE(boxes.shown().empty()); // not even the unsaved question
    EXPECT_TRUE(w->fontSession.UnsavedChanges);
    EXPECT_EQ(ui(w).characters->recordCount(), 4);
}

TEST_F(FontReadingWindow, UnreadableVariantEmptiesTheListAndDisablesWriting)
{
    // Slot 9 with Mark1 1 but its variant's bitmap offset 0.
    FontImageBuilder b(0, '\0');
    b.put(0, sampleImage());
    b.slot(kDir, 9, {"Gamma", 1, 1, 32, {0, 0, 0, 0, 0xC00}});
    b.header(0xC00, {8, 8, 3, 0, 0});
    writeFile(dir, "S10XEVL1.BIN", b.bytes());
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).Button1Click();
    ASSERT_TRUE(ui(w).writeButton->isEnabled());
    chooseFont(2);
    EXPECT_EQ(variantItems(), QStringList({"4"}));
    ui(w).Button1Click();
    EXPECT_FALSE(ui(w).characters->isOpen());
    EXPECT_FALSE(ui(w).writeButton->isEnabled());
    EXPECT_FALSE(w->fontSession.UnsavedChanges);
    EXPECT_EQ(w->fontSession.LoadedHeader.BitmapOffset(), 0xA00u); // copies of the last good read stay
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FontReadingWindow, BadImagesAreReadWithoutHarm)
{
    struct Case {
        const char* what;
        QByteArray image;
        int fonts;
    };
    // A directory cut by the end of the file (slot 2 whole, the header it names
    // missing), a header past the end of the file, an empty file. Missing bytes
    // read as zero, so each header has bitmap offset 0 and the variant is unreadable.
    const QByteArray cut = sampleImage().left(kDir + 3 * 52 + 10);
    FontImageBuilder hp(0, '\0');
    hp.put(0, sampleImage()).slot(kDir, 2, {"Alpha", 1, 1, 32, {0x7FFFFF00, 0, 0, 0, 0}});
    const Case cases[] = {
        {"directory_cut", cut, 1},
        {"header_past_end", hp.bytes(), 2},
        {"zero_bytes", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        writeFile(dir, "S10XEVL1.BIN", c.image);
        ui(w).writeButton->setEnabled(true);
        ui(w).Button3Click();
        EXPECT_EQ(w->fontSession.FontCount, c.fonts) << c.what;
        EXPECT_EQ(ui(w).fontList->count(), c.fonts) << c.what;
        EXPECT_EQ(ui(w).fontList->isEnabled(), c.fonts > 0) << c.what;
        if (c.fonts > 0) {
            chooseFont(0);
            ui(w).Button1Click();
            EXPECT_FALSE(ui(w).characters->isOpen()) << c.what;
            EXPECT_FALSE(ui(w).writeButton->isEnabled()) << c.what;
            EXPECT_FALSE(w->fontSession.UnsavedChanges) << c.what;
        }
        EXPECT_TRUE(boxes.shown().empty()) << c.what;
    }
}

} // namespace

namespace {

// Reading the proportional variant computes a DataSize of 34; the fixed variant
// read after it must still use the slot's own 32 bytes, or writing it
// back would write over the two bytes that follow its block.
TEST_F(FontReadingWindow, FixedVariantReadAfterProportionalKeepsItsBlockSize)
{
    ui(w).Button3Click();
    chooseFont(0);
    ui(w).variantList->setCurrentIndex(1);
    ui(w).cbFontVariantsChange();
    ui(w).Button1Click();
    ASSERT_EQ(w->fontSession.LoadedFontEntry.DataSize(), 34);
    ASSERT_EQ(w->fontSession.CompactDirectory[0].DataSize(), 32);

    ui(w).variantList->setCurrentIndex(0);
    ui(w).cbFontVariantsChange();
    ui(w).Button1Click();
    ASSERT_EQ(ui(w).characters->recordCount(), 4);
    EXPECT_EQ(w->fontSession.LoadedFontEntry.DataSize(), 32);
    EXPECT_EQ(w->fontSession.CompactDirectory[0].DataSize(), 32);

    const QByteArray before = readFile(imagePath);
    ui(w).sRecordDialog.choose = [this] { return dir.filePath("out.s3"); };
    ui(w).Button2Click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(readFile(imagePath), before);
}

} // namespace
