// The map and the diff through the window and through orvane-tool: one table
// of cases, the same result from both.
#include "app/FontEditorWindow.h"
#include "base/FileAccess.h"
#include "sample/SampleFiles.h"
#include "support/EnglishTexts.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "survey/ImageMap.h"
#include "survey_window/ImageMapWindow.h"
#include "tool/ToolProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace orvane::test {
namespace {

// A text as a QPlainTextEdit gives it back: no-break spaces (which the texts
// of strings read in another code page hold) as spaces.
QString shown(QString text) { return text.replace(QChar(0xA0), QLatin1Char(' ')).trimmed(); }

// Holds one window for all cases of a test, so each case must reset the inputs and boxes and
// delete the form it opened.
struct SurveyFrontends : ::testing::Test {
    QTemporaryDir dir;
    QString image, other, table, missing;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> window;

    void SetUp() override
    {
        // Built once per process. The tests share it, and changing the copy below detaches that
        // copy and leaves the sample as it was.
        static const QByteArray sample = makeSampleImage();
        image = writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        QByteArray changed = sample;
        // The XOR flips one bit, so the byte differs from the sample's whatever its value.
        changed[10] = static_cast<char>(changed[10] ^ 0x20);
        other = writeFile(dir, QStringLiteral("other.bin"), changed);
        table = writeFile(dir, QStringLiteral("t.tra"), makeSampleTranslationTable());
        // Just a path: no file is created there, so opening it fails with ENOENT.
        missing = dir.filePath(QStringLiteral("none.bin"));
        window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
    }
    // Destroys the window while the boxes and the directory still exist.
    void TearDown() override { window.reset(); }

    // The window's inputs, and the same as the tool's arguments.
    QStringList setInputs(const QString& path, bool withTable, int offset)
    {
        ui(window).imageField->setFileName(path);
        // The empty path matters: the window is reused, and a table from an earlier case would
        // otherwise stay in its settings.
        window->settings.TranslationTablePath = withTable ? table : QString();
        ui(window).seFontTableOffset->setValue(offset);
        QStringList args{QStringLiteral("--offset"), QString::number(offset)};
        if (withTable)
            args << QStringLiteral("--table") << table;
        return args;
    }
};

// Compares in two steps: the text made from the window's map must equal the tool's output exactly,
// then the memo must show that text, allowing for what the text widget changes.
TEST_F(SurveyFrontends, MapShowsInTheWindowWhatTheToolPrints)
{
    struct Case {
        const char* what;
        QString image;
        bool table;
        int offset;
        bool done;
    };
    // The shifted offset is expected to succeed too; both front ends must then give the same map
    // for it.
    const Case cases[] = {
        {"the sample", image, false, static_cast<int>(kSampleFontDirectory), true},
        {"through the sample's table", image, true, static_cast<int>(kSampleFontDirectory), true},
        {"another directory offset", image, false, static_cast<int>(kSampleFontDirectory) + 4, true},
        {"a missing image", missing, false, static_cast<int>(kSampleFontDirectory), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const QStringList args = setInputs(c.image, c.table, c.offset);
        // The window in English says what the tool says.
        const EnglishTexts english;
        ASSERT_TRUE(english.installed());
        ui(window).mapAction->trigger();
        // Null when no map window was opened, which is what the missing image must lead to.
        auto* form = window->findChild<ImageMapWindow*>();
        const ProcessResult tool = runTool(QStringList{QStringLiteral("map"), c.image} + args, dir.path());
        if (c.done) {
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(boxes.shown().empty());
            ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
            EXPECT_EQ(imageMapText(form->map()).toStdString(), QString::fromUtf8(tool.out).toStdString());
            EXPECT_EQ(form->Memo1->toPlainText().trimmed(), shown(imageMapText(form->map())));
            // Without this the next findChild could return this case's window, and the missing
            // image would seem to have opened one.
            delete form;
        } else {
            EXPECT_EQ(form, nullptr);
            // Fatal, because the loop below takes the first box.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(tool.exitCode, 1);
            // Both name the file and what the system said of it.
            for (const QString& said : {boxes.shown()[0].text, QString::fromUtf8(tool.err)}) {
                EXPECT_TRUE(said.contains(c.image)) << said.toStdString();
                EXPECT_TRUE(said.contains(systemErrorText(ENOENT))) << said.toStdString();
            }
        }
    }
}

// The window side has no expected text of its own: the tool's output is the reference for the
// memo.
TEST_F(SurveyFrontends, DiffShowsInTheWindowWhatTheToolPrints)
{
    struct Case {
        const char* what;
        QString other;
        bool table;
        int exit; // the tool's: 0 identical, 1 they differ, 2 trouble
    };
    const Case cases[] = {
        {"the image itself", image, false, 0},
        {"one byte apart", other, true, 1},
        {"a missing file", missing, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const QStringList args = setInputs(image, c.table, static_cast<int>(kSampleFontDirectory));
        const EnglishTexts english;
        ASSERT_TRUE(english.installed());
        // Takes the path directly, so no file has to be chosen in a dialog.
        ui(window).ShowImageDiff(c.other);
        auto* dialog = window->findChild<ImageDiffDialog*>();
        // The window shows what changed since the chosen file: it is the old side.
        const ProcessResult tool = runTool(QStringList{QStringLiteral("diff"), c.other, image} + args, dir.path());
        EXPECT_EQ(tool.exitCode, c.exit) << tool.err.toStdString();
        // Exit codes 0 and 1 are both a finished comparison with a dialog to show; 2 means there
        // is no result, and the window must answer with one box.
        if (c.exit < 2) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(dialog->Memo1->toPlainText().trimmed(), shown(QString::fromUtf8(tool.out)));
            // Removed so that the next case's findChild cannot find it; the missing file expects
            // no dialog at all.
            delete dialog;
        } else {
            EXPECT_EQ(dialog, nullptr);
            ASSERT_EQ(boxes.shown().size(), 1u);
            for (const QString& said : {boxes.shown()[0].text, QString::fromUtf8(tool.err)})
                EXPECT_TRUE(said.contains(c.other)) << said.toStdString();
        }
    }
}

} // namespace
} // namespace orvane::test
