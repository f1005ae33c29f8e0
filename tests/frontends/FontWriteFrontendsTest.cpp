/*
 * Performs the same font write through the editor window and through orvane-tool and requires
 * equal results, then checks that the window's size meter foretells whether its writer produces a
 * file. The tests walk tables of cases over copies of a fixture image in a temporary directory,
 * and give each case its own S-record name, so that the file's existence tells how that case
 * ended. The window needs its steps in order: image and directory offset, reading the variant,
 * then the dialog's answer and the write. Boxes are collected in the fixture and cleared before a
 * write, so that what remains belongs to it.
 */
#include "app/FontEditorWindow.h"
#include "operations/WriteFixture.h"
#include "support/EnglishTexts.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

// What a write left behind.
struct WriteResult {
    // For the window: no box was shown and a new S-record file appeared. For the tool: exit code
    // 0.
    bool done = false;
    QByteArray image;
    QByteArray sRecord; // the file's bytes, or "(none)"
    QString said;       // the boxes' texts, or the tool's stderr
};

// The marker keeps a missing file distinct from an empty one, so the comparison fails if just one
// front end leaves an empty file behind.
QByteArray fileOrNone(const QString& path) { return QFile::exists(path) ? readFile(path) : QByteArray("(none)"); }

class FontWriteFrontends : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::unique_ptr<FontEditorWindow> openWindow(const QString& image)
    {
        auto window = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        ui(window).imageField->setFileName(image);
        // The tool gets the same offset through --offset; the two must agree for the results to be
        // comparable.
        ui(window).seFontTableOffset->setValue(static_cast<int>(kWriteDirectory));
        return window;
    }

    // Chooses the font and reads the variant, when the window offers it.
    static bool readInWindow(FontEditorWindow& window, int font, int variant)
    {
        ui(window).Button3Click();
        ui(window).fontList->setCurrentIndex(font);
        // Called by hand because Qt emits no change signal when the chosen index is already the
        // current one.
        ui(window).ComboBox1Change();
        // findText gives -1 for a variant that is not offered; then Button1Click is not run and
        // the caller gets false.
        const int item = ui(window).variantList->findText(QString::number(variant));
        if (item < 0)
            return false;
        ui(window).variantList->setCurrentIndex(item);
        ui(window).Button1Click();
        return true;
    }

    QTemporaryDir dir;
    ScriptedMessages boxes;
};

struct WriteCase {
    const char* name;
    // One index serves as the row in the window's font list, as the tool's argument and as the
    // position in writeFonts().
    int font;
    int variant;
    bool updateImage;
    bool sRecordExists;
    bool done;
    // What both say of a refusal, in English: "" the system's text; nothing
    // when there is nothing to compare.
    const char* words;
};

// "Создать SREC-файл" after "Прочесть", and `orvane-tool import-font` of a
// glyph that leaves the rows as read: one result, the same bytes or none.
TEST_F(FontWriteFrontends, TheWindowAndTheToolWriteTheSameFontOrRefuseIt)
{
    // In FEWouldLieOnFF, 9 bytes from offset 8 reach offset 16, past offset 11 where 0xFF begins.
    // NoVariant has no words to compare: the window's button is disabled and shows no box, while
    // the tool exits with 1.
    const WriteCase cases[] = {
        {"Proportional", kFits, 0, true, false, true, nullptr},
        {"SRecordOnly", kFits, 0, false, false, true, nullptr},
        {"SRecordFileExists", kFits, 0, true, true, false, ""},
        {"TooLarge", kLarge, 0, true, false, false, "The font's current size (19) must be smaller (18)"},
        {"FEWouldLieOnFF", kOverlap, 0, true, false, false,
         "character 0xFE (offset 8, 9 bytes) would lie on character 0xFF (offset 11, 5 bytes)"},
        {"Fixed", kFixed, 0, true, false, true, nullptr},
        {"FixedWidthZero", kZero, 0, true, false, false, "has width 0: no glyph can be placed in it"},
        {"HeightZero", kFlat, 0, true, false, false, "has height 0: no glyph can be placed in it"},
        {"NoVariant", kFits, 1, true, false, false, nullptr},
    };
    // Written out anew for each case and each front end, so that one write cannot change the input
    // of another.
    const QByteArray fixture = writeFixtureImage();
    int n = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteFontLayout& fixtureFont = writeFonts()[static_cast<std::size_t>(c.font)];
        WriteResult window, tool;
        {
            const QString image = writeFile(dir, QStringLiteral("w%1.bin").arg(n), fixture);
            const QString srec = dir.filePath(QStringLiteral("w%1.s3").arg(n));
            if (c.sRecordExists)
                writeFile(dir, QStringLiteral("w%1.s3").arg(n), "old");
            // The window in English, so that its words can be compared with the tool's.
            const EnglishTexts english;
            ASSERT_TRUE(english.installed());
            auto w = openWindow(image);
            // The result is not needed: it is false for NoVariant, which the check of the button's
            // state covers.
            readInWindow(*w, c.font, c.variant);
            // Drops anything shown while reading, so that the boxes counted below come from the
            // write alone.
            boxes.clear();
            ui(w).cbUpdateFirmwareFile->setChecked(c.updateImage);
            ui(w).sRecordDialog.choose = [srec] { return srec; };
            // With no variant read the button is disabled: the user's click does nothing.
            EXPECT_EQ(ui(w).writeButton->isEnabled(), c.variant == 0);
            ui(w).writeButton->click();
            window.said = boxes.texts().join(QLatin1Char('\n'));
            // A file that was there before the click proves nothing, so its presence rules out a
            // done write.
            window.done = boxes.shown().empty() && QFile::exists(srec) && !c.sRecordExists;
            // The window says a refusal in one box.
            EXPECT_EQ(boxes.shown().size(), c.done || c.variant != 0 ? 0u : 1u)
                << boxes.texts().join('\n').toStdString();
            window.image = readFile(image);
            window.sRecord = fileOrNone(srec);
        }
        {
            const QString image = writeFile(dir, QStringLiteral("t%1.bin").arg(n), fixture);
            const QString srec = dir.filePath(QStringLiteral("t%1.s3").arg(n));
            if (c.sRecordExists)
                writeFile(dir, QStringLiteral("t%1.s3").arg(n), "old");
            const QString bdf = writeFile(dir, QStringLiteral("t%1.bdf").arg(n),
                                          blankGlyphBdf(fixtureFont.importCode, fixtureFont.importWidth));
            QStringList args{QStringLiteral("import-font"),
                             image,
                             QString::number(c.font),
                             QString::number(c.variant),
                             bdf,
                             QStringLiteral("--srec"),
                             srec,
                             QStringLiteral("--encoding"),
                             QStringLiteral("raw"),
                             QStringLiteral("--offset"),
                             QStringLiteral("0x%1").arg(kWriteDirectory, 0, 16)};
            if (!c.updateImage)
                args << QStringLiteral("--no-image");
            const ProcessResult r = runTool(args);
            EXPECT_EQ(r.exitCode, c.done ? 0 : 1) << r.err.toStdString();
            tool.done = r.exitCode == 0;
            tool.said = QString::fromUtf8(r.err);
            tool.image = readFile(image);
            tool.sRecord = fileOrNone(srec);
        }
        ++n;
        EXPECT_EQ(window.done, c.done);
        EXPECT_EQ(tool.done, c.done);
        EXPECT_EQ(window.image, tool.image);
        EXPECT_EQ(window.sRecord, tool.sRecord);
        // A refusal, or a write with the image update off, must leave the image byte for byte as
        // it was. The equality above extends this to the tool.
        if (!c.done || !c.updateImage) {
            EXPECT_EQ(window.image, fixture);
        }
        // A file that existed keeps its bytes and a refusal leaves no file. The bytes of a written
        // file are checked by the comparison with the tool and by the S0 header below.
        EXPECT_EQ(window.sRecord, c.sRecordExists ? QByteArray("old") : c.done ? window.sRecord : QByteArray("(none)"));
        if (c.done) {
            EXPECT_TRUE(window.sRecord.startsWith("S0")) << window.sRecord.left(20).toStdString();
        }
        if (c.words) {
            // The system's text depends on the locale, so it is fetched at run time and decoded
            // from the local encoding.
            const QString words = *c.words ? QString::fromUtf8(c.words) : QString::fromLocal8Bit(std::strerror(EEXIST));
            EXPECT_TRUE(window.said.contains(words)) << window.said.toStdString();
            EXPECT_TRUE(tool.said.contains(words)) << tool.said.toStdString();
        }
    }
}

struct MeterCase {
    const char* name;
    int font;
    // Applied in order after the variant is read; an empty list measures the font as it was read.
    std::vector<std::pair<int, int>> widths; // code, width
    bool writes;
    const char* lastLine; // the meter's third line; "—" for a fixed-width variant
};

// The size meter says a font fits exactly when "Создать SREC-файл" writes it.
TEST_F(FontWriteFrontends, TheMeterSaysTheFontFitsExactlyWhenTheWriterWritesIt)
{
    // TooLarge is over by 19 - 18 = 1. AbsentCharacterShrunkToFit ends with 0 to spare and is
    // still written, so a size equal to the room available fits.
    const MeterCase cases[] = {
        {"AsRead", kFits, {}, true, "свободно 8"},
        {"TwoToSpareYetOnTheKeptGlyph", kFits, {{2, 8}}, false, "не запишется"},
        {"TotalEqualToAvailableYetOnTheKeptGlyph", kFits, {{0, 11}}, false, "не запишется"},
        {"KeptCharacterNarrower", kFits, {{3, 1}}, true, "свободно 8"},
        {"KeptCharacterWider", kFits, {{3, 6}}, false, "не запишется"},
        {"TooLarge", kLarge, {}, false, "лишних 1"},
        {"AbsentCharacterShrunkToFit", kLarge, {{0, 8}}, true, "свободно 0"},
        {"FEWouldLieOnFF", kOverlap, {}, false, "не запишется"},
        {"FENarrowedClearsFF", kOverlap, {{0xFE, 3}}, true, "свободно 8"},
        {"Fixed", kFixed, {}, true, "—"},
        {"FixedWidthZero", kZero, {}, false, "—"},
        {"HeightZero", kFlat, {}, false, "—"},
    };
    const QString image = writeFile(dir, QStringLiteral("m.bin"), writeFixtureImage());
    int n = 0;
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = openWindow(image);
        ASSERT_TRUE(readInWindow(*w, c.font, 0));
        for (const auto& [code, width] : c.widths) {
            ui(w).characters->setCurrentRow(code);
            // The row number is used as the character code; this makes sure the edit reaches the
            // intended character.
            ASSERT_EQ(ui(w).characters->current().Index, code);
            // The init capture copies the width, since a structured binding cannot be captured by
            // name before C++20.
            ui(w).characters->editAndPost([width = width](CharRecord& r) { r.CharWidth = width; });
        }
        const QString meter = ui(w).sizeMeterText->text();
        // Red is the meter's sign of refusal. For fixed-width variants it is the only one checked,
        // as their last line is "—" whether they can be written or not.
        const bool red = ui(w).sizeMeterText->styleSheet().contains(QStringLiteral("C00000"));
        EXPECT_EQ(meter.section(QLatin1Char('\n'), -1), QString::fromUtf8(c.lastLine)) << meter.toStdString();
        EXPECT_EQ(red, !c.writes) << meter.toStdString();

        boxes.clear();
        const QString srec = dir.filePath(QStringLiteral("m%1.s3").arg(n++));
        // All cases read the same m.bin, so no write may change it.
        ui(w).cbUpdateFirmwareFile->setChecked(false);
        ui(w).sRecordDialog.choose = [srec] { return srec; };
        // Calling the handler directly runs the writer whether or not its button is enabled.
        ui(w).Button2Click();
        EXPECT_EQ(QFile::exists(srec), c.writes) << boxes.texts().join('\n').toStdString();
        EXPECT_EQ(boxes.shown().empty(), c.writes);
        // What the meter's tooltip says of a refused font is the box's reason.
        if (!c.writes && meter.endsWith(QStringLiteral("не запишется")) && !boxes.shown().empty() &&
            ui(w).sizeMeterText->toolTip().startsWith(QStringLiteral("Символ"))) {
            EXPECT_EQ(ui(w).sizeMeterText->toolTip(), boxes.shown()[0].text);
        }
    }
}

} // namespace
