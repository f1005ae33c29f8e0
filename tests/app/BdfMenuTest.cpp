/*
 * Drives BDF export and import, and the setting of character widths to 1, through a font editor
 * window holding a two-font image. Each test calls read() with a font number, acts on the window,
 * then checks the rows, the message boxes, the undo history or the unsaved mark. File choices,
 * shifts and code ranges come from callbacks set on the window, except in one test that works the
 * real dialogs from timers. Boxes are recorded and answered from a script, and a question with no
 * scripted answer counts as No.
 */
#include "app/FontEditorWindow.h"
#include "app/TwoFontWindow.h"
#include "base/EditHistory.h"
#include "fonts/FontImageBuilder.h"
#include "fonts/StoredPicture.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The two fonts with every glyph byte different, so that a picture that moved
// or changed shows.
QByteArray fixtureImage()
{
    QByteArray prop, fixed;
    // The remainder keeps the value inside one byte: the largest is 0x11 * 14 + 0x0F = 0xFD, where
    // a plain 15 would give 0x10E.
    for (int i = 0; i < 22; ++i)
        prop.append(static_cast<char>(0x11 * (i % 15) + 0x0F));
    // The cast keeps the low byte of the product, so 0x37 * 5 = 0x113 is stored as 0x13. Since
    // 0x37 is odd, the 20 low bytes all differ.
    for (int i = 0; i < 20; ++i)
        fixed.append(static_cast<char>(0x37 * (i + 1)));
    return twoFontImage(prop, fixed);
}

// A font with raw phone codes (no charset): one glyph for code 2, 5 wide and
// `height` rows of full ink, its top `height - 8` rows above an 8-row cell.
QByteArray rawFont(int height)
{
    // The box height and the ascent both follow `height` and the descent is 0, so the glyph stands
    // on the baseline and grows upwards. With height 8 it fills the cell exactly; with height 10
    // it has 50 dots, of which the top 2 rows, 10 dots, lie outside.
    QByteArray t = "STARTFONT 2.1\nFONT -Test-Raw\nSIZE 8 75 75\nFONTBOUNDINGBOX 5 " + QByteArray::number(height) +
                   " 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT " + QByteArray::number(height) +
                   "\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR two\nENCODING 2\nSWIDTH 625 0\n"
                   "DWIDTH 5 0\nBBX 5 " +
                   QByteArray::number(height) + " 0 0\nBITMAP\n";
    // BDF rows are left-aligned and padded to whole bytes: F8 is 11111000, five dots of ink and
    // three bits of padding.
    for (int i = 0; i < height; ++i)
        t += "F8\n";
    return t + "ENDCHAR\nENDFONT\n";
}

// Adds to the two-font window an import that opens no dialog and a snapshot of the rows that can
// be compared with ==.
class BdfMenu : public TwoFontWindow {
protected:
    QByteArray imageBytes() const override { return fixtureImage(); }
    void import(const QString& path)
    {
        // The lambda takes the place of the dialogs and gives a path with no shift. It holds its
        // own copy of the path, so it does not depend on the caller's string.
        window->setFontFileChooser([path] { return path; });
        ui(window).chooseAndImportFontFile();
    }
    // What a row shows: its picture, width and presence.
    struct Look {
        QImage picture;
        int width, present;
        bool operator==(const Look&) const = default;
    };
    // Returns copies, so a snapshot taken before an import, an edit or an undo can be held against
    // one taken after it.
    std::vector<Look> looks() const
    {
        std::vector<Look> out;
        for (int i = 0; i < ui(window).characters->recordCount(); ++i) {
            const CharRecord& r = ui(window).characters->at(i);
            // QImage's == looks at the pixel format too, so pictures are brought to RGB32 before
            // they are kept. An expected image has to be RGB32 as well to compare equal.
            out.push_back(
                {ui(window).characters->picture(i).convertToFormat(QImage::Format_RGB32), r.CharWidth, r.CharPresent});
        }
        return out;
    }
};

TEST_F(BdfMenu, ExportThenImportGivesTheListBack)
{
    for (int font : {0, 1}) {
        SCOPED_TRACE(font);
        read(font);
        const std::vector<Look> before = looks();
        // The font number goes into the name because an export refuses a file that exists: one
        // shared name would make the second round fail.
        const QString path = dir.filePath(QStringLiteral("v%1.bdf").arg(font));
        ui(window).bdfDialog.choose = [path] { return path; };
        ui(window).chooseAndExportFontFile();
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_TRUE(boxes.shown().empty());

        // Another picture (and width) for code 2 first, which the export's glyph puts back.
        import(writeFile(dir, "two.bdf", rawFont(8)));
        // Proves that the list really differs from the snapshot now; otherwise the comparison
        // after the second import would pass even if that import did nothing.
        ASSERT_FALSE(before == looks());
        boxes.clear();
        import(path);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Сообщение"));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Импортировано глифов: 4 из ")))
            << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(before == looks());

        // A second export refuses the existing name and leaves the file as it was.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are read before the second export, as they are the only record of what the
        // first one wrote.
        const QByteArray written = f.readAll();
        f.close();
        boxes.clear();
        // Goes straight to the export with a path, past the file choice, so the refusal tested is
        // the export's own.
        ui(window).exportBdfFile(path);
        ASSERT_EQ(boxes.shown().size(), 1u);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), written);
    }
}

TEST_F(BdfMenu, AnImportIsUndoneInOneStep)
{
    read(1);
    const std::vector<Look> before = looks();
    // The history is measured against this count, so the test does not rely on the read leaving it
    // empty.
    const std::size_t steps = ui(window).history->undoCount();
    const QString path = writeFile(dir, "two.bdf", rawFont(8));
    import(path);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Импортировано глифов: 1 из ")))
        << boxes.shown()[0].text.toStdString();
    const std::vector<Look> after = looks();
    EXPECT_FALSE(before[2] == after[2]);
    // A solid 5 by 8 picture is what rawFont(8) draws when nothing is cut or moved. The format
    // matches the one looks() converts to.
    QImage full(5, 8, QImage::Format_RGB32);
    full.fill(kInk);
    EXPECT_EQ(after[2].picture, full);
    EXPECT_TRUE(window->fontDocument.UnsavedChanges());
    EXPECT_EQ(ui(window).history->undoCount(), steps + 1);

    ui(window).undoEdit();
    EXPECT_TRUE(before == looks());
    EXPECT_EQ(ui(window).history->undoCount(), steps);
}

TEST_F(BdfMenu, AGlyphTooTallAsksAndNoChangesNothing)
{
    read(1);
    // A copy of the records themselves, not of their looks, so sameRecord() can compare them after
    // the refused import.
    const std::vector<CharRecord> rows = ui(window).characters->records();
    const QString path = writeFile(dir, "tall.bdf", rawFont(10));

    import(path); // unanswered: No, which the box after it says cancelled the import
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.endsWith(QStringLiteral("Ничего не изменено.")))
        << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Вопрос"));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    // The numbers follow from rawFont(10): 10 rows of 5 dots are 50, and the 2 rows above the
    // 8-row cell hold 10.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("1 глифов не помещаются в клетку шрифта: будет "
                                                                "обрезано 10 из их 50 точек")))
        << boxes.shown()[0].text.toStdString();
    ASSERT_EQ(ui(window).characters->records().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(sameRecord(ui(window).characters->records()[i], rows[i])) << i;
    EXPECT_FALSE(ui(window).history->canUndo());
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
    EXPECT_TRUE(ui(window).statusLine->text().startsWith(QStringLiteral("Импорт отменён: Глифы не обрезаны")))
        << ui(window).statusLine->text().toStdString();

    // Yes cuts the two rows above the cell and says so.
    boxes.clear();
    // The same file is imported again with the question answered this time. The No left the rows
    // as they were, so the counts in the text are unchanged.
    boxes.answerYes();
    import(path);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("Обрезано 10 из 50 точек у 1 глифов.")))
        << boxes.shown()[1].text.toStdString();
    EXPECT_TRUE(ui(window).history->canUndo());
}

TEST_F(BdfMenu, ARangeOfCharactersGoesToWidthOneInOneStepAskedOnce)
{
    // `ranges` is the text typed by the user. One bad part refuses the whole text: "2-4" leaves 2
    // and 3 alone as well, because 4 is past the last code. "0, 2-3" names three characters and
    // turns 3 4 2 5 into 1 4 1 1.
    struct Case {
        const char* name;
        const char* ranges;
        bool yes;
        std::vector<int> widths; // of codes 0-3 afterwards
        std::size_t boxes;
        const char* firstBox; // how the first box begins
    };
    // "Prop": widths 3 4 2 5.
    const Case cases[] = {
        {"yes", "0x01-0x02", true, {3, 1, 1, 5}, 2, "Эта операция выставит ширину 2 символов в 1"},
        {"codes and a range", "0, 2-3", true, {1, 4, 1, 1}, 2, "Эта операция выставит ширину 3 символов в 1"},
        {"no", "0x01-0x02", false, {3, 4, 2, 5}, 2, "Эта операция выставит ширину 2 символов в 1"},
        {"not a range", "3-1", true, {3, 4, 2, 5}, 1, "«3-1» — не код"},
        {"past the last code", "2-4", true, {3, 4, 2, 5}, 1, "Код 0x4 — не код варианта шрифта (0–0x3)"},
    };
    // Beside the one "Удалить символ", right after it.
    EXPECT_EQ(ui(window).gridMenu->actions().indexOf(ui(window).removeCharactersAction), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        read(0);
        const std::vector<Look> before = looks();
        const std::size_t steps = ui(window).history->undoCount();
        // The refused ranges script a Yes too, so their unchanged widths come from the text being
        // refused and not from a No.
        if (c.yes)
            boxes.answerYes();
        // Capturing the case by reference holds because the question is asked within this same
        // round of the loop.
        window->setCodeRangeQuestion([&c] { return QString::fromUtf8(c.ranges); });
        ui(window).askAndRemoveCharacters();
        ASSERT_EQ(boxes.shown().size(), c.boxes) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(c.firstBox)))
            << boxes.shown()[0].text.toStdString();
        std::vector<int> widths;
        for (int i = 0; i < 4; ++i)
            widths.push_back(ui(window).characters->at(i).CharWidth);
        EXPECT_EQ(widths, c.widths);
        const bool changed = widths != std::vector<int>{3, 4, 2, 5};
        // Several characters changed at once still count as one step, and a refused or declined
        // range adds none.
        EXPECT_EQ(ui(window).history->undoCount(), steps + (changed ? 1 : 0));
        EXPECT_EQ(window->fontDocument.UnsavedChanges(), changed);
        if (changed) {
            // The pictures stay; one undo takes every width back.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(looks()[static_cast<std::size_t>(i)].picture, before[static_cast<std::size_t>(i)].picture);
            ui(window).undoEdit();
            EXPECT_TRUE(before == looks());
        }
        ui(window).history->setClean();
    }
}

// One row of ink on the baseline of an 8-row cell, code 2.
const QByteArray kLowGlyphBdf = "STARTFONT 2.1\nFONT -Test-Raw\nSIZE 8 75 75\nFONTBOUNDINGBOX 5 1 0 0\n"
                                "STARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
                                "STARTCHAR two\nENCODING 2\nDWIDTH 5 0\nBBX 5 1 0 0\nBITMAP\nF8\nENDCHAR\nENDFONT\n";

// "Импорт BDF…" as the user goes through it: the file picked in the open
// dialog, then the shift typed into the dialog that asks it, 0 at first.
TEST_F(BdfMenu, TheImportsShiftIsAskedWithZeroAtFirst)
{
    // Read once for the three cases: an accepted import is undone at the end of its round and the
    // cancelled one changes nothing.
    read(1);
    const QString path = writeFile(dir, "low.bdf", kLowGlyphBdf);
    // Row 7, the last of the 8-row cell, is where the ink lies with shift 0. Positive is down, so
    // -3 gives 7 - 3 = row 4. The last case cancels the dialog after typing 5.
    struct Case {
        int typed;
        bool accept;
        int inkRow; // -1: nothing imported
    };
    for (const Case& c : {Case{0, true, 7}, Case{-3, true, 4}, Case{5, false, -1}}) {
        SCOPED_TRACE(c.typed);
        const QImage before = looks()[2].picture;
        bool picked = false;
        // Starts at a value the test does not expect, so a shift dialog that never came up fails
        // the check for 0.
        int shown = -1;
        // A dialog that is not the one expected is closed, so that the test
        // fails rather than waits.
        const auto modal = [](auto* expected) -> decltype(expected) {
            QWidget* open = QApplication::activeModalWidget();
            auto* found = qobject_cast<decltype(expected)>(open);
            if (!found && open)
                open->close();
            return found;
        };
        // Queued before the import is started, because that call blocks in the dialog's own event
        // loop, and the timer fires there. An ASSERT inside leaves only the lambda, so `picked`
        // and `shown` tell the test how far it got.
        QTimer::singleShot(0, window.get(), [&] {
            auto* files = modal(static_cast<QFileDialog*>(nullptr));
            ASSERT_NE(files, nullptr);
            files->selectFile(path);
            picked = true;
            // Has to be queued before the file dialog is accepted: the shift dialog then runs its
            // own loop, and this step is what ends it.
            QTimer::singleShot(0, window.get(), [&] {
                auto* dialog = modal(static_cast<QDialog*>(nullptr));
                ASSERT_NE(dialog, nullptr);
                auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("seShiftDown"));
                ASSERT_NE(spin, nullptr);
                shown = spin->value();
                spin->setValue(c.typed);
                c.accept ? dialog->accept() : dialog->reject();
            });
            // QFileDialog declares accept() protected, while it is public in QDialog; the call
            // through the base still reaches the file dialog's version.
            static_cast<QDialog*>(files)->accept(); // "Открыть"
        });
        ui(window).chooseAndImportFontFile();
        EXPECT_TRUE(picked);
        EXPECT_EQ(shown, 0);
        const QImage picture = looks()[2].picture;
        if (c.inkRow < 0) {
            EXPECT_EQ(picture, before);
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            // Column 0 stands for the whole row, as F8 inks all five columns.
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(picture.pixel(0, y), y == c.inkRow ? kInk : kBackground) << y;
            ui(window).undoEdit();
        }
        boxes.clear();
    }
}

TEST_F(BdfMenu, TheShiftMovesTheImportedGlyph)
{
    read(1);
    // One row of ink on the baseline, moved two rows up: it lands on row 5 of the 8-row cell.
    const QString path = writeFile(dir, "low.bdf", kLowGlyphBdf);
    // The shift arrives together with the path here, so no dialog asks for it.
    window->setFontFileChooser([path] { return BdfImportChoice(path, -2); });
    ui(window).chooseAndImportFontFile();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QImage picture = looks()[2].picture;
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(picture.pixel(0, y), y == 5 ? kInk : kBackground) << y;
}

} // namespace
