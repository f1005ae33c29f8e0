/*
 * Drives the firmware map and the comparison dialog through the main window. A click on a range of
 * the map has to travel back to the main window and select the matching font and variant there,
 * while the map's own list follows the same range. The remaining tests cover images that cannot be
 * read and the text of the comparison, with the scripted message boxes standing in for what a user
 * would see.
 */
#include "survey_window/SurveyWindow.h"
#include "app/Unit1.h"
#include "sample/SampleFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

class SurveyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built once for all tests of the fixture; each test still writes its own copy to disk.
        static const QByteArray sample = makeSampleImage();
        image = test::writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        window = std::make_unique<TOrvaneFontEditorMain>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        window->imageField->setFileName(image);
    }
    void TearDown() override { window.reset(); }
    // Returns null when no map window came up, which is how the test with a missing image
    // recognises the failure.
    TSurveyForm* openMap()
    {
        window->mapAction->trigger();
        return window->findChild<TSurveyForm*>();
    }

    QTemporaryDir dir;
    QString image;
    ScriptedMessages boxes;
    std::unique_ptr<TOrvaneFontEditorMain> window;
};

TEST_F(SurveyWindowTest, ClickOnARangeSelectsItsFontAndVariant)
{
    TSurveyForm* form = openMap();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Карта прошивки"));
    // List rows and ranges match one to one, so a range's index can be compared with the current
    // row below.
    ASSERT_EQ(form->ListBox1->count(), static_cast<int>(form->map().ranges.size()));
    struct Case {
        int font;
        int variant;
        RangeKind kind;
    };
    // Each click after another, so that every one has to move both lists.
    const Case cases[] = {{2, 2, RangeKind::GlyphBlock},
                          {4, 1, RangeKind::Header},
                          {1, 1, RangeKind::GlyphBlock},
                          {3, 0, RangeKind::CharTable},
                          {0, 0, RangeKind::Header}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << "/" << c.variant);
        const VariantMap* v = form->map().variant(c.font, c.variant);
        ASSERT_NE(v, nullptr);
        // The map stores indexes of ranges, not the ranges themselves; the kind of the case
        // decides which of the variant's three indexes is clicked.
        const int range = c.kind == RangeKind::Header      ? v->headerRange
                          : c.kind == RangeKind::CharTable ? v->tableRange
                                                           : v->blockRange;
        // A range may be drawn as several boxes; the middle of the first is enough to hit it.
        const QRect box = form->picture().boxes.at(static_cast<std::size_t>(range)).front();
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, box.center());
        EXPECT_EQ(window->fontList->currentIndex(), c.font);
        EXPECT_EQ(window->variantList->currentText(), QString::number(c.variant));
        EXPECT_TRUE(window->readVariantButton->isEnabled());
        EXPECT_EQ(form->ListBox1->currentRow(), range);
    }
    // The string area belongs to no font: the lists stay as they are.
    const QRect strings = form->picture().boxes.at(static_cast<std::size_t>(form->map().strings.range)).front();
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, strings.center());
    // Font 0 is left from the last case, so any change made by the click on the strings would show
    // here.
    EXPECT_EQ(window->fontList->currentIndex(), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// The map of a file that cannot be read is no window: one box names the file.
TEST_F(SurveyWindowTest, MapOfAnUnreadableImageSaysWhichFile)
{
    const QString missing = dir.filePath(QStringLiteral("none.bin"));
    window->imageField->setFileName(missing);
    EXPECT_EQ(openMap(), nullptr);
    // Checked with an ASSERT, because the next line reads the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Не удалось открыть файл прошивки %1: ").arg(missing)))
        << boxes.shown()[0].text.toStdString();
}

TEST_F(SurveyWindowTest, CompareShowsTheDiffTextOrSaysWhatFailed)
{
    QByteArray changed = test::readFile(image);
    // Flipping one bit guarantees that the byte differs whatever it held, so exactly one changed
    // byte in one range is expected.
    changed[10] = static_cast<char>(changed[10] ^ 0x20);
    const QString other = test::writeFile(dir, QStringLiteral("other.bin"), changed);
    struct Case {
        QString path;
        const char* expected; // in the dialog's text, or in the error box
        bool dialog;
    };
    const Case cases[] = {{image, "are identical", true},
                          {other, "other bytes: 1 changed in 1 ranges", true},
                          {dir.filePath(QStringLiteral("none.bin")), "Не удалось сравнить прошивки", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The script keeps its boxes from case to case, so it is emptied before each comparison.
        boxes.clear();
        window->ShowImageDiff(c.path);
        auto* dialog = window->findChild<TSurveyDiffDialog*>();
        if (c.dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->Memo1->toPlainText().contains(QString::fromUtf8(c.expected)));
            // The dialog is deleted at once, or the next search would find this one. The last case
            // relies on it, as it expects no dialog at all.
            delete dialog;
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            EXPECT_EQ(dialog, nullptr);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.expected)));
        }
    }
}

} // namespace
