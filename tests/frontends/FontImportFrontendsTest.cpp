/*
 * Holds the editor window and orvane-tool to the same results when they import and export BDF
 * fonts. Each import case writes a small BDF file and gives it to both front ends on separate
 * copies of one sample image; the tool's copy is then read back through a window, so both outcomes
 * are compared as the rows a user would see. Either both land the glyphs on the expected codes or
 * both refuse and change nothing. Exports are compared byte for byte.
 */
#include "app/FontEditorWindow.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

// A BDF file of glyphs `width` columns of ink (DWIDTH the same) and `rows`
// high, each its top `raise` rows above the font's ascent of 8; `charset`
// "REGISTRY-ENCODING" or none.
QByteArray font(const QByteArray& charset, const std::vector<int>& codes, int width = 6, int rows = 8, int raise = 0)
{
    QByteArray props = "FONT_ASCENT 8\nFONT_DESCENT 0\n";
    int count = 2;
    if (!charset.isEmpty()) {
        // "KOI8-R" gives registry "KOI8" and encoding "R". Only the first two parts are used, so a
        // name with a second hyphen would lose its end.
        const QList<QByteArray> parts = charset.split('-');
        props += "CHARSET_REGISTRY \"" + parts.value(0) + "\"\nCHARSET_ENCODING \"" + parts.value(1) + "\"\n";
        // STARTPROPERTIES states how many properties follow, so the count has to grow with the two
        // charset lines.
        count += 2;
    }
    QByteArray t = "STARTFONT 2.1\nFONT test\nSIZE 8 75 75\nFONTBOUNDINGBOX " + QByteArray::number(width) + " " +
                   QByteArray::number(rows) + " 0 0\nSTARTPROPERTIES " + QByteArray::number(count) + "\n" + props +
                   "ENDPROPERTIES\nCHARS " + QByteArray::number(codes.size()) + "\n";
    // The leftmost `width` bits of one byte: for 6, 0xFF00 >> 6 is 0x3FC, whose low byte is FC,
    // six columns of ink. A row is one byte, so width must not pass 8.
    const QByteArray row = QByteArray::number((0xFF00 >> width) & 0xFF, 16).rightJustified(2, '0').toUpper();
    for (int code : codes) {
        // The last BBX number is the bottom edge above the baseline, 8 - rows + raise, which puts
        // the top at 8 + raise. With 10 rows and raise 2 the bottom is 0 and the top 10, two rows
        // over the ascent.
        t += "STARTCHAR g\nENCODING " + QByteArray::number(code) + "\nDWIDTH " + QByteArray::number(width) +
             " 0\nBBX " + QByteArray::number(width) + " " + QByteArray::number(rows) + " 0 " +
             QByteArray::number(8 - rows + raise) + "\nBITMAP\n";
        for (int i = 0; i < rows; ++i)
            t += row + "\n";
        t += "ENDCHAR\n";
    }
    return t + "ENDFONT\n";
}

// Which translation table each front end goes through.
enum class Table {
    None,         // the window's settings name no table that loads; the tool gets no --table
    Settings,     // the window's settings name the sample's table; the tool gets --table
    StringEditor, // the string editor is open with it loaded, the settings name none; --table
};

struct Look {
    QImage picture;
    int width, present;
    // Member by member, so two looks are equal only if pixels, width and presence all agree.
    // looks() turns each picture into RGB32 first, to keep a difference in format from counting as
    // a difference in the glyph.
    bool operator==(const Look&) const = default;
};

// What the grid shows of every row, as a window reads or imports it.
std::vector<Look> looks(const FontEditorWindow& window)
{
    std::vector<Look> out;
    for (int i = 0; i < ui(window).characters->recordCount(); ++i) {
        const CharRecord& r = ui(window).characters->at(i);
        out.push_back(
            {ui(window).characters->picture(i).convertToFormat(QImage::Format_RGB32), r.CharWidth, r.CharPresent});
    }
    return out;
}

std::vector<int> changedCodes(const std::vector<Look>& before, const std::vector<Look>& after)
{
    // The row number serves as the code, which holds for the 256-row lists windowOn expects. Codes
    // come out ascending whatever their order in the font file, so expected lists must be
    // ascending too. A glyph that looks just like the one it replaces is not reported.
    std::vector<int> codes;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!(before[i] == after[i]))
            codes.push_back(static_cast<int>(i));
    return codes;
}

// The sample image and table, as `orvane-tool sample` makes them, and the
// import run through the window's handler and through `orvane-tool import-font`.
class FontImportFrontends : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can count on both
        // sample files being there.
        ASSERT_TRUE(dir.isValid());
        const QString sample = dir.filePath(QStringLiteral("sample"));
        const ProcessResult made = runTool({QStringLiteral("sample"), sample});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        image = sample + QStringLiteral("/S10XEVL1.BIN");
        table = sample + QStringLiteral("/RussianUPLowerS100.tra");
        ASSERT_TRUE(QFile::exists(image) && QFile::exists(table));
    }

    QString copyOfImage(const QString& name)
    {
        const QString copy = dir.filePath(name);
        // QFile::copy does not overwrite, so every copy needs a name of its own. The sample itself
        // stays as made, for later cases to copy and compare with.
        EXPECT_TRUE(QFile::copy(image, copy));
        return copy;
    }

    std::unique_ptr<FontEditorWindow> windowOn(const QString& path, const QString& fontName, int variant)
    {
        // The settings file is in the temporary directory, which keeps the user's own settings out
        // of the test. Windows of one test share it, so the tests set the table path themselves
        // after this call.
        auto w = std::make_unique<FontEditorWindow>(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        // The order matters: the font name is looked up once Button3Click has run on the path, the
        // variant once ComboBox1Change has run on the font, and Button1Click comes last, after
        // which the rows are there.
        ui(w).imageField->setFileName(path);
        ui(w).Button3Click();
        const int index = ui(w).fontList->findText(fontName);
        EXPECT_GE(index, 0) << fontName.toStdString();
        ui(w).fontList->setCurrentIndex(index);
        ui(w).ComboBox1Change();
        ui(w).variantList->setCurrentIndex(ui(w).variantList->findText(QString::number(variant)));
        ui(w).Button1Click();
        EXPECT_EQ(ui(w).characters->recordCount(), 256);
        return w;
    }

    QTemporaryDir dir;
    QString image, table;
    ScriptedMessages boxes;
};

TEST_F(FontImportFrontends, TheWindowAndTheToolPutEachGlyphOnTheSameCode)
{
    struct Case {
        const char* name;
        const char* font;
        int variant;
        QByteArray file;
        Table table;
        bool clip;                              // the window's Yes; the tool's --clip
        int shiftDown;                          // the window's shift; the tool's --shift-y
        // An empty vector would mean an import that changed no row; nullopt means a refusal.
        std::optional<std::vector<int>> landed; // nothing: both refuse
    };
    // The same letter tells the routes apart: U+0416 lands on 0x86 through the table and on 0xC6
    // without it, and KOI8-R 0xF6 is that letter again. U+4E00 has no phone code and is left out
    // while A still lands. For the shifts, a top at 10 moved down 2 fits the ascent of 8, and a
    // top at 8 moved by -1 rises to 9 and is refused. The repeated code is refused even with
    // cutting allowed.
    const Case cases[] = {
        {"Ж through the sample's table", "System8", 0, font("ISO10646-1", {0x0416}), Table::Settings, false, 0,
         std::vector<int>{0x86}},
        {"Ж through the string editor's table", "System8", 0, font("ISO10646-1", {0x0416}), Table::StringEditor, false,
         0, std::vector<int>{0x86}},
        {"Ж without a table", "System8", 0, font("ISO10646-1", {0x0416}), Table::None, false, 0,
         std::vector<int>{0xC6}},
        {"Ж in KOI8-R", "System8", 0, font("KOI8-R", {0xF6}), Table::Settings, false, 0, std::vector<int>{0x86}},
        {"Ж and A, proportional", "Menu12", 0, font("ISO10646-1", {0x0416, 0x41}, 2, 8), Table::Settings, false, 0,
         std::vector<int>{0x41, 0x86}},
        {"raw phone codes", "Fixed16", 1, font({}, {0x86, 0x20}, 8, 8), Table::Settings, false, 0,
         std::vector<int>{0x20, 0x86}},
        {"no phone code", "System8", 0, font("ISO10646-1", {0x4E00, 0x41}), Table::Settings, false, 0,
         std::vector<int>{0x41}},
        {"the raw export's charset", "System8", 0, font("ORVANE-PHONE", {0x86}), Table::Settings, false, 0,
         std::vector<int>{0x86}},
        {"a charset neither decodes", "System8", 0, font("PARATYPE-PT154", {0x86}), Table::Settings, false, 0,
         std::nullopt},
        {"too tall, not cut", "System8", 0, font({}, {0x41}, 6, 10, 2), Table::None, false, 0, std::nullopt},
        {"too tall, cut", "System8", 0, font({}, {0x41}, 6, 10, 2), Table::None, true, 0, std::vector<int>{0x41}},
        {"raised, shifted back", "System8", 0, font({}, {0x41}, 6, 8, 2), Table::None, false, 2,
         std::vector<int>{0x41}},
        {"shifted out, not cut", "System8", 0, font({}, {0x41}), Table::None, false, -1, std::nullopt},
        {"a code twice", "System8", 0, font({}, {0x41, 0x41}), Table::None, true, 0, std::nullopt},
        {"not a font file", "System8", 0, "STARTFONT 2.1\nSTARTCHAR a\nBBX 1 1 0 0\nBITMAP\nZZ\n", Table::None, true, 0,
         std::nullopt},
    };
    // No file of this name is written, so the path loads no table.
    const QString none = dir.filePath(QStringLiteral("none.tra"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bdf = writeFile(dir, QStringLiteral("in%1.bdf").arg(n), c.file);
        const QString fontName = QString::fromLatin1(c.font);

        // The window: its handler with the boxes scripted.
        const QString windowImage = copyOfImage(QStringLiteral("window%1.bin").arg(n));
        std::unique_ptr<FontEditorWindow> window = windowOn(windowImage, fontName, c.variant);
        // Also the starting point for the tool's result, since both copies come from the same
        // image.
        const std::vector<Look> before = looks(*window);
        window->settings.TranslationTablePath = c.table == Table::Settings ? table : none;
        // Boxes are cleared first, so those looked at afterwards belong to this import; a Yes is
        // queued only where the case allows cutting. The chooser takes the place of the file
        // dialog and captures path and shift by value, as the window keeps it.
        const auto import = [&] {
            boxes.clear();
            if (c.clip)
                boxes.answerYes();
            window->setFontFileChooser([bdf, shift = c.shiftDown] { return BdfImportChoice(bdf, shift); });
            ui(window).chooseAndImportFontFile();
        };
        if (c.table == Table::StringEditor) {
            // Imported while "Редактор строк" is open with the table loaded;
            // the settings' table is none.
            bool imported = false;
            // Queued before the click, because the editor is open only while click() runs: the
            // timer fires inside that call, imports, and closes the editor so that click() can
            // return. As the settings name no table here, landing on 0x86 rather than 0xC6 shows
            // that the editor's table was used.
            QTimer::singleShot(0, window.get(), [&] {
                auto* strings = window->findChild<StringEditorWindow*>();
                ASSERT_NE(strings, nullptr);
                ASSERT_EQ(strings->session.LoadedTranslationTable.load(table), kTableLoaded);
                import();
                imported = true;
                strings->closeAsked();
            });
            ui(window).stringEditorButton->click();
            // Set as the last thing but closing, so it shows that the import ran during the click
            // and not later.
            ASSERT_TRUE(imported);
        } else {
            import();
        }
        ASSERT_FALSE(boxes.shown().empty());
        // The window is new and nothing else was edited, so a step to undo can only be the import.
        const bool windowImported = ui(window).history->canUndo();
        const std::vector<int> windowLanded = changedCodes(before, looks(*window));
        if (!windowImported) {
            EXPECT_TRUE(boxes.shown().back().text.contains(QStringLiteral("Ничего не изменено.")))
                << boxes.shown().back().text.toStdString();
            // The message has to name the charset, so that the refusal is known to come from it
            // and not from some other check.
            if (c.file.contains("PARATYPE")) {
                EXPECT_TRUE(
                    boxes.shown().back().text.contains(QStringLiteral("набор символов PARATYPE-PT154 неизвестен")))
                    << boxes.shown().back().text.toStdString();
            }
        }

        // The tool: its command on another copy of the image, read back by a window.
        const QString toolImage = copyOfImage(QStringLiteral("tool%1.bin").arg(n));
        // The tool writes into the image it is given and also puts out an S-record file; both
        // names carry n to keep the cases apart.
        QStringList args{QStringLiteral("import-font"),
                         toolImage,
                         fontName,
                         QString::number(c.variant),
                         bdf,
                         QStringLiteral("--srec"),
                         dir.filePath(QStringLiteral("out%1.s3").arg(n))};
        // The string editor case gets the option as well: the tool has no editor, and the table
        // file is the same one.
        if (c.table != Table::None)
            args << QStringLiteral("--table") << table;
        if (c.clip)
            args << QStringLiteral("--clip");
        if (c.shiftDown)
            args << QStringLiteral("--shift-y") << QString::number(c.shiftDown);
        const ProcessResult r = runTool(args);
        // A refusal is exit code 1 exactly, so a crash or another code does not pass for one.
        EXPECT_EQ(r.exitCode, c.landed ? 0 : 1) << r.err.toStdString();
        std::vector<int> toolLanded;
        std::vector<Look> toolLooks;
        if (r.exitCode == 0) {
            // Reading the tool's image through a window gives looks of the same kind as the
            // window's own, so the two can be compared directly.
            const std::unique_ptr<FontEditorWindow> reader = windowOn(toolImage, fontName, c.variant);
            toolLooks = looks(*reader);
            toolLanded = changedCodes(before, toolLooks);
        } else {
            // A refused import must leave the file byte for byte as it was, not merely the rows of
            // this variant.
            EXPECT_EQ(readFile(toolImage), readFile(image));
        }

        EXPECT_EQ(windowImported, c.landed.has_value());
        if (c.landed) {
            EXPECT_EQ(windowLanded, *c.landed);
            EXPECT_EQ(toolLanded, *c.landed);
            // The same pictures, widths and presence on every row.
            EXPECT_TRUE(looks(*window) == toolLooks);
        } else {
            // The rows are checked as well as the history, since a change made without a step
            // would not show in canUndo.
            EXPECT_TRUE(windowLanded.empty());
        }
        ++n;
    }
}

TEST_F(FontImportFrontends, TheWindowAndTheToolExportTheSameFile)
{
    struct Case {
        const char* font;
        int variant;
        bool table;
    };
    const QString none = dir.filePath(QStringLiteral("none.tra"));
    int n = 0;
    for (const Case& c : {Case{"System8", 0, true}, Case{"System8", 0, false}, Case{"Menu12", 2, true}}) {
        SCOPED_TRACE(n);
        const QString fontName = QString::fromLatin1(c.font);
        // Both front ends work from the sample image itself here, without copies.
        std::unique_ptr<FontEditorWindow> window = windowOn(image, fontName, c.variant);
        window->settings.TranslationTablePath = c.table ? table : none;
        const QString fromWindow = dir.filePath(QStringLiteral("window%1.bdf").arg(n));
        // Answers in place of the save dialog with a fixed path.
        ui(window).bdfDialog.choose = [fromWindow] { return fromWindow; };
        boxes.clear();
        ui(window).chooseAndExportFontFile();
        // Unlike an import, which shows at least one box in every case above, an export that
        // succeeds shows none.
        EXPECT_TRUE(boxes.shown().empty());

        const QString fromTool = dir.filePath(QStringLiteral("tool%1.bdf").arg(n));
        QStringList args{QStringLiteral("export-font"), image,   fontName, QString::number(c.variant),
                         QStringLiteral("-o"),          fromTool};
        if (c.table)
            args << QStringLiteral("--table") << table;
        const ProcessResult r = runTool(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QByteArray bytes = readFile(fromTool);
        // Once the two files are equal, the look into the tool's bytes below holds for the
        // window's file too. There the glyph's name carries the phone code in hex and ENCODING the
        // Unicode number in decimal: 1046 is 0x416.
        EXPECT_EQ(readFile(fromWindow), bytes);
        // Ж, U+0416, is the phone's 0x86 through the table, and without it the
        // Windows-1251 code 0xC6.
        EXPECT_TRUE(
            bytes.contains(c.table ? "STARTCHAR code0086\nENCODING 1046\n" : "STARTCHAR code00C6\nENCODING 1046\n"));
        ++n;
    }
}

} // namespace
