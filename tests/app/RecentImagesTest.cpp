/*
 * Checks the list of recently used images at three levels: the pure function that puts a path at
 * the front, the keys that keep the list in the settings file, and the menu in the main window. In
 * the window tests the list is read from the file at construction, changes with successful reads
 * and writes of images, and goes back to the file when the form closes. A second window on the
 * same file then shows that the round trip holds.
 */
#include "app/RecentImages.h"
#include "app/AppSettings.h"
#include "app/FontEditorWindow.h"
#include "app/ProfileIni.h"
#include "sample/SampleFiles.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

TEST(RecentImages, NewestFirstWithoutRepeatsAtMostEight)
{
    const QStringList eight{"1", "2", "3", "4", "5", "6", "7", "8"};
    struct Case {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    };
    // Each case gives the list before, the path added and the list after. With eight entries a new
    // path pushes out the oldest, 8, while adding 8 itself only moves it and loses nothing.
    const Case cases[] = {
        {"first", {}, "a", {"a"}},
        {"to the front", {"a", "b"}, "c", {"c", "a", "b"}},
        {"moved up, not repeated", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"already newest", {"a", "b"}, "a", {"a", "b"}},
        {"oldest dropped", eight, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
        {"the last moved up keeps eight", eight, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
        {"empty path ignored", {"a"}, "", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentImage(c.before, c.added), c.after);
    }
}

// The keys sit beside the Windows editor's own, which stay byte for byte; a
// shorter list empties the keys it no longer fills; a name the file cannot
// hold is left out and the rest move up.
TEST(RecentImages, StoredUnderKeysOfTheirOwn)
{
    const QByteArray windows(
        "[init]\r\nTranslationTable=.\\RussianUPLowerS100.tra\r\nFontFirmwareBin=.\\S10XEVL1.BIN\r\n"
        "StringFirmwareBin=.\\S10XEVL1.BIN\r\nGapTop=0\r\nGapLeft=0\r\nGapRight=0\r\n");
    ProfileIni ini = ProfileIni::fromBytes(windows);
    EXPECT_TRUE(readRecentImages(ini).isEmpty());
    // The smiling face has no code in Windows-1251, so that path is skipped and the third one is
    // stored as RecentImage2, without a gap in the numbering.
    writeRecentImages(ini, {"/img/a.bin", "/img/☺.bin", "/img/прошивка.bin"});
    const QByteArray written = ini.toBytes();
    // The final line break is left out of the comparison; everything before it must open the new
    // file unchanged.
    EXPECT_TRUE(written.startsWith(windows.left(windows.size() - 2))) << written.toStdString();
    const ProfileIni back = ProfileIni::fromBytes(written);
    EXPECT_EQ(readRecentImages(back), (QStringList{"/img/a.bin", "/img/прошивка.bin"}));
    EXPECT_EQ(back.readString(kSettingsSection, "RecentImage2"), QStringLiteral("/img/прошивка.bin"));
    // A key that was never written gives no value at all, unlike an emptied key, which gives an
    // empty string further down.
    EXPECT_FALSE(back.readString(kSettingsSection, "RecentImage3"));

    writeRecentImages(ini, {"/img/b.bin"});
    const ProfileIni shorter = ProfileIni::fromBytes(ini.toBytes());
    EXPECT_EQ(readRecentImages(shorter), QStringList{"/img/b.bin"});
    // The second key stays in the file but is emptied, otherwise the old path would come back at
    // the next read.
    EXPECT_EQ(shorter.readString(kSettingsSection, "RecentImage2"), QString());
    EXPECT_EQ(shorter.readString(kSettingsSection, "FontFirmwareBin"), QStringLiteral(".\\S10XEVL1.BIN"));

    // Empty and repeated keys are skipped when read.
    const ProfileIni odd =
        ProfileIni::fromBytes("[init]\r\nRecentImage1=/x\r\nRecentImage2=\r\nRecentImage3=/x\r\nRecentImage4=/y\r\n");
    EXPECT_EQ(readRecentImages(odd), (QStringList{"/x", "/y"}));
}

// Gives each test a main window on a settings file that already holds two recent images, and a
// sample image that can really be read.
class RecentImagesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = test::writeFile(dir, QStringLiteral("S10XEVL1.BIN"), makeSampleImage());
        // The file has to exist before the window is made, since the constructor fills the menu
        // from it.
        settingsPath = test::writeFile(dir, QStringLiteral("orvane.ini"),
                                       "[init]\r\nGapTop=0\r\nRecentImage1=/old/a.bin\r\nRecentImage2=/old/b.bin\r\n");
        window = std::make_unique<FontEditorWindow>(nullptr, settingsPath);
    }

    static QStringList menuTexts(const QWidget& w)
    {
        QStringList out;
        // The path is taken from the action's data, not from its visible text, so the tests do not
        // depend on how the menu words an entry.
        for (QAction* a : w.findChild<QMenu*>(QStringLiteral("RecentImagesMenu"))->actions())
            out.append(a->data().toString());
        return out;
    }
    QStringList menuTexts() const { return menuTexts(*window); }

    // Members are destroyed in reverse order, so the window goes first, while the message script
    // and the directory with its files still exist.
    QTemporaryDir dir;
    QString image, settingsPath;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> window;
};

TEST_F(RecentImagesWindow, SuccessfulReadsAddChosenEntryFillsTheFieldClosingStores)
{
    auto* button = window->findChild<QToolButton*>(QStringLiteral("RecentImagesButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(menuTexts(), (QStringList{"/old/a.bin", "/old/b.bin"}));

    // A read that fails adds nothing.
    ui(window).imageField->setFileName(dir.filePath(QStringLiteral("missing.bin")));
    ui(window).Button3Click();
    EXPECT_EQ(menuTexts(), (QStringList{"/old/a.bin", "/old/b.bin"}));

    ui(window).imageField->setFileName(image);
    ui(window).Button3Click(); // "Прочесть шрифты"
    EXPECT_EQ(menuTexts(), (QStringList{image, "/old/a.bin", "/old/b.bin"}));

    // "Прочесть" of a variant moves its image up as well.
    window->rememberImage(QStringLiteral("/old/b.bin"));
    ASSERT_GT(ui(window).fontList->count(), 0);
    // Selecting by code is followed by a direct call of the change handler, which enables reading
    // the variant.
    ui(window).fontList->setCurrentIndex(0);
    ui(window).ComboBox1Change(); // the font picked, so that "Прочесть" is enabled
    ui(window).Button1Click();
    ASSERT_TRUE(ui(window).writeButton->isEnabled());
    // Remembering /old/b.bin had put it ahead of the image; reading the variant brings the image
    // back to the front, so the order shows that the read itself did it.
    EXPECT_EQ(menuTexts(), (QStringList{image, "/old/b.bin", "/old/a.bin"}));

    // So does a write that went through (here the S-record file alone).
    window->rememberImage(QStringLiteral("/old/a.bin"));
    ui(window).cbUpdateFirmwareFile->setChecked(false);
    // Replaces the file dialog by a fixed answer, so the write runs through without waiting for a
    // user.
    ui(window).sRecordDialog.choose = [this] { return dir.filePath(QStringLiteral("out.s3")); };
    ui(window).Button2Click();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.s3")))) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(menuTexts(), (QStringList{image, "/old/a.bin", "/old/b.bin"}));
    // These two calls set the order image, b, a, which leaves /old/a.bin at index 2 for the menu
    // entry chosen next.
    window->rememberImage(QStringLiteral("/old/b.bin"));
    window->rememberImage(image);
    boxes.clear();

    ui(window).recentImagesMenu->actions().at(2)->trigger();
    EXPECT_EQ(ui(window).imageField->fileName(), QStringLiteral("/old/a.bin"));

    ui(window).imageField->setFileName(image);
    window->FormClose();
    const ProfileIni stored = ProfileIni::load(settingsPath).profile;
    // /old/a.bin is still last although it was just chosen: picking an entry only fills the field,
    // and the list changes when an image is read or written.
    EXPECT_EQ(readRecentImages(stored), (QStringList{image, "/old/b.bin", "/old/a.bin"}));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();

    // The next window starts with the stored list.
    FontEditorWindow next(nullptr, settingsPath);
    EXPECT_EQ(menuTexts(next), (QStringList{image, "/old/b.bin", "/old/a.bin"}));
}

TEST_F(RecentImagesWindow, EmptyListDisablesTheButton)
{
    // The section is there but holds no recent keys, so the menu has nothing to offer.
    test::writeFile(dir, QStringLiteral("empty.ini"), "[init]\r\n");
    FontEditorWindow fresh(nullptr, dir.filePath(QStringLiteral("empty.ini")));
    EXPECT_FALSE(ui(fresh).recentImagesButton->isEnabled());
    EXPECT_TRUE(ui(fresh).recentImagesMenu->actions().isEmpty());
}

} // namespace
