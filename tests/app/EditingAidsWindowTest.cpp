/*
 * Drives the font editor's main window through undo and redo, the size meter, the PNG sheet export
 * and the placement of their controls. The first font of the test image, opened with read(0), has
 * characters 3, 4, 2 and 5 columns wide, so the meter starts at 14 of 22 bytes. Edits reach the
 * character list through button handlers or directly, and the tests then read widths from the list
 * and texts from the widgets. Answers to message boxes and file dialogs must be set before the
 * call that asks for them.
 */
#include "app/FontEditorWindow.h"
#include "app/TwoFontWindow.h"
#include "base/EditHistory.h"
#include "fonts/FontImageBuilder.h"
#include "fonts/FontSheet.h"
#include "fonts/GlyphRendering.h"
#include "fonts/StoredPicture.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace orvane;
using namespace orvane::test;

namespace {

QByteArray fixtureImage() { return twoFontImage(QByteArray(22, '\x5A'), QByteArray(20, '\x3C')); }

// The single ink pixel sits in the last column, so widePicture(20) has ink in column 19 and uses
// its full width. The width must be at least 1, or the pixel would fall outside the image.
QImage widePicture(int width)
{
    QImage p(width, 8, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so the fill has to come before the ink.
    p.fill(kBackground);
    p.setPixel(width - 1, 0, kInk);
    return p;
}

class EditingAidsWindow : public TwoFontWindow {
protected:
    QByteArray imageBytes() const override { return fixtureImage(); }
    int width(int row) const { return ui(window).characters->at(row).CharWidth; }
    // The colour is looked up as text in the style sheet and case counts: spelling it c00000 there
    // would make this return false.
    bool meterRed() const { return ui(window).sizeMeterText->styleSheet().contains(QStringLiteral("C00000")); }
};

TEST_F(EditingAidsWindow, RemovalIsUndoneAndRedoneAndEveryUndoRaisesTheUnsavedFlag)
{
    read(0);
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 14\nесть 22 байт\nсвободно 8"));
    EXPECT_FALSE(ui(window).undoButton->isEnabled());
    EXPECT_FALSE(ui(window).undoAction->isEnabled());

    ui(window).characters->setCurrentRow(1);
    boxes.answerYes(5);
    // Removal keeps the row in the list and narrows character 1 from 4 columns to 1, so the need
    // falls by 3, from 14 to 11, and the free room grows from 8 to 11.
    ui(window).N1Click();
    ASSERT_EQ(width(1), 1);
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 11\nесть 22 байт\nсвободно 11"));
    EXPECT_TRUE(ui(window).undoButton->isEnabled());
    EXPECT_FALSE(ui(window).redoButton->isEnabled());
    EXPECT_EQ(ui(window).undoAction->text(), QStringLiteral("Отменить: изменение символа 0x01"));

    window->fontSession.UnsavedChanges = false; // as after a write
    // The cursor leaves the edited row first; otherwise the check below could not tell that undo
    // moved it back to row 1.
    ui(window).characters->setCurrentRow(3);
    ui(window).undoAction->trigger();
    EXPECT_EQ(width(1), 4);
    EXPECT_EQ(ui(window).characters->currentRow(), 1); // the grid shows the row put back
    EXPECT_TRUE(window->fontSession.UnsavedChanges);
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 14\nесть 22 байт\nсвободно 8"));
    EXPECT_FALSE(ui(window).undoButton->isEnabled());
    EXPECT_TRUE(ui(window).redoButton->isEnabled());

    // Cleared again so that redo has to raise the flag itself.
    window->fontSession.UnsavedChanges = false;
    ui(window).redoButton->click();
    EXPECT_EQ(width(1), 1);
    EXPECT_TRUE(window->fontSession.UnsavedChanges);

    // A new read empties the history.
    boxes.answerYes(1); // the unsaved question
    // The redo left the flag set, so this read asks the unsaved question before it replaces the
    // edited list with the widths of the image.
    ui(window).Button1Click();
    EXPECT_EQ(width(1), 4);
    EXPECT_FALSE(ui(window).undoButton->isEnabled());
    EXPECT_FALSE(ui(window).redoButton->isEnabled());
    EXPECT_FALSE(ui(window).history->canUndo());
}

TEST_F(EditingAidsWindow, MeterTurnsRedWhenTheListOutgrowsItsRoomAndBackOnUndo)
{
    read(0);
    EXPECT_FALSE(meterRed());
    // What "Применить" does with a picture 20 columns wide on code 0.
    ASSERT_EQ(StoreSimbol(*ui(window).characters, 0, widePicture(20), false), kSimbolStored);
    // 20 + 4 + 2 + 5 = 31 bytes against the 22 of the block, 9 too many.
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 31\nесть 22 байт\nлишних 9"));
    EXPECT_TRUE(meterRed());

    // The writer refuses the same list with the same numbers.
    ui(window).sRecordDialog.choose = [this] { return dir.filePath("font.s3"); };
    ui(window).Button2Click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("(31)")));
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("(22)")));

    ui(window).undoEdit();
    EXPECT_EQ(width(0), 3);
    EXPECT_FALSE(meterRed());
}

// The posts of one step (a range fill) are measured once, when the step ends,
// and those of its undo once, when the undo ends.
TEST_F(EditingAidsWindow, MeterMeasuresAStepOnceWhenItEnds)
{
    read(0);
    const QString before = ui(window).sizeMeterText->text();
    ASSERT_EQ(before, QStringLiteral("нужно 14\nесть 22 байт\nсвободно 8"));
    {
        // The step lasts as long as this object, so the inner braces decide when the meter is
        // measured. Inside them it must still show the old text.
        const EditHistory::Step step(*ui(window).characters, QStringLiteral("fill"));
        ASSERT_EQ(StoreSimbol(*ui(window).characters, 0, widePicture(20), false), kSimbolStored);
        ASSERT_EQ(StoreSimbol(*ui(window).characters, 1, widePicture(5), false), kSimbolStored);
        EXPECT_EQ(ui(window).sizeMeterText->text(), before);
    }
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 32\nесть 22 байт\nлишних 10"));
    EXPECT_TRUE(meterRed());
    // One undo takes back both posts: the meter can return to 14 only if character 1 is 4 columns
    // wide again too.
    ui(window).undoEdit();
    EXPECT_EQ(width(0), 3);
    EXPECT_EQ(ui(window).sizeMeterText->text(), before);
    EXPECT_FALSE(meterRed());
}

TEST_F(EditingAidsWindow, MeterNamesTheKeptCharacterWhenItBecameNarrowerAndTheWriterWritesIt)
{
    read(0);
    ui(window).characters->setCurrentRow(3); // the last glyph of the block, which stays in place
    boxes.answerYes(5);
    ui(window).N1Click();
    boxes.clear();
    // T = 3 + 4 + 2 + 1 fits A = 17 + 1; the block keeps its 22 bytes, the rest zero.
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("нужно 10\nесть 18 байт\nсвободно 8"));
    EXPECT_FALSE(meterRed());
    EXPECT_EQ(ui(window).sizeMeterText->toolTip(), QStringLiteral("символ 0x03: ширина 1, можно не больше 5"));

    ui(window).sRecordDialog.choose = [this] { return dir.filePath("font.s3"); };
    ui(window).Button2Click();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("font.s3")));
}

TEST_F(EditingAidsWindow, MeterShowsADashWithoutAProportionalVariant)
{
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("—")); // nothing read yet
    read(1);
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("—"));
    EXPECT_TRUE(ui(window).sizeMeterText->toolTip().contains(QStringLiteral("постоянной ширины")));
    read(0);
    // Checked in between so that the dash after closing is a real change and not text left over
    // from the fixed-width font.
    EXPECT_NE(ui(window).sizeMeterText->text(), QStringLiteral("—"));
    ui(window).Button3Click(); // the list is closed, the variant's header stays behind
    EXPECT_EQ(ui(window).sizeMeterText->text(), QStringLiteral("—"));
}

TEST_F(EditingAidsWindow, ExportWritesTheSheetAsANewPngAndNeverReplacesAFile)
{
    int dialogs = 0;
    const QString png = dir.filePath("sheet"); // the default extension is added
    ui(window).pngDialog.choose = [&] {
        ++dialogs;
        return png;
    };
    ui(window).exportPngSheet(); // nothing read: no dialog
    EXPECT_EQ(dialogs, 0);

    read(0);
    // The export action gets its enabled state when the menu is about to open, so the signal is
    // sent by hand before the state is read.
    emit ui(window).gridMenu->aboutToShow();
    EXPECT_TRUE(ui(window).exportPngAction->isEnabled());
    ui(window).exportPngSheet();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
    const QImage written(png + QStringLiteral(".png"), "PNG");
    ASSERT_FALSE(written.isNull());
    const QImage expected = buildFontSheet(ui(window).characters->records());
    // QImage equality also looks at the pixel format, and the PNG reader picks its own, hence the
    // conversion.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);

    const QByteArray before = readFile(png + QStringLiteral(".png"));
    // The same name is chosen again. The export must fail with the system's text for an existing
    // file and leave its bytes as they were.
    ui(window).exportPngSheet();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromLocal8Bit(std::strerror(EEXIST)));
    EXPECT_EQ(boxes.shown()[0].caption, QString());
    EXPECT_EQ(readFile(png + QStringLiteral(".png")), before);

    ui(window).Button3Click();
    emit ui(window).gridMenu->aboutToShow();
    EXPECT_FALSE(ui(window).exportPngAction->isEnabled());
}

TEST_F(EditingAidsWindow, KeysUndoAndRedoAnywhereInTheWindow)
{
    read(0);
    ui(window).characters->setCurrentRow(2);
    ui(window).characters->editAndPost([](CharRecord& r) { r.CharWidth = 7; });
    ui(window).characters->setCurrentRow(0);
    ui(window).characters->editAndPost([](CharRecord& r) { r.CharWidth = 6; });

    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ui(window).grid->setFocus();

    struct Key {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int width0, width2;
    };
    // The order matters, since each key starts from the state the previous one left. From widths
    // (6, 7) of rows 0 and 2, the first undo takes back the later edit, giving (3, 7), the second
    // gives (3, 2), and the two redo shortcuts lead back to (6, 7).
    const Key keys[] = {
        {Qt::ControlModifier, Qt::Key_Z, 3, 7},
        {Qt::ControlModifier, Qt::Key_Z, 3, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 3, 7},
        {Qt::ControlModifier, Qt::Key_Y, 6, 7},
    };
    for (const Key& k : keys) {
        QTest::keyClick(ui(window).grid, k.key, k.modifiers);
        EXPECT_EQ(width(0), k.width0);
        EXPECT_EQ(width(2), k.width2);
    }
    // The same actions stand in the grid's pop-up menu, after "Удалить символ".
    const QList<QAction*> items = ui(window).gridMenu->actions();
    ASSERT_GE(items.size(), 6);
    EXPECT_EQ(items[0], ui(window).removeCharacterAction);
    EXPECT_TRUE(items.contains(ui(window).undoAction));
    EXPECT_TRUE(items.contains(ui(window).redoAction));
    EXPECT_TRUE(items.contains(ui(window).exportPngAction));
}

TEST_F(EditingAidsWindow, NewControlsStayInsideTheFreeRightColumn)
{
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 and - 1: if the upper
    // button ends at row 99 and the exit button starts at 200, the column covers rows 100 to 199.
    // Geometry is relative to the parent, so these comparisons need controls with a common parent.
    const QRect column(ui(window).writeButton->x(), ui(window).stringEditorButton->geometry().bottom() + 1,
                       ui(window).writeButton->width(),
                       ui(window).exitButton->y() - ui(window).stringEditorButton->geometry().bottom() - 1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui(window).undoButton, ui(window).redoButton, ui(window).sizeMeter}) {
        EXPECT_TRUE(column.contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_FALSE(w->geometry().intersects(ui(window).exitButton->geometry()));
        EXPECT_FALSE(w->geometry().intersects(ui(window).stringEditorButton->geometry()));
    }
    EXPECT_EQ(window->size(), QSize(443, 502));
    EXPECT_EQ(ui(window).characters, &window->fontSession.characters);
}

} // namespace
