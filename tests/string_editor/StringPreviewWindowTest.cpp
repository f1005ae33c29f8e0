/*
 * Drives the string dialog and the string editor as a user would, with a translation table and an
 * image written to a temporary directory. A test that wants a variant calls loadFont first, then
 * openOn, which reads the two slots into the form and opens the dialog on one row. From there the
 * text is followed into the preview picture and the width and byte labels, and applied text into
 * the list and the form's undo history.
 */
#include "app/FontEditorWindow.h"
#include "base/EditHistory.h"
#include "fonts/StoredPicture.h"
#include "string_editor/StringEditorWindow.h"
#include "string_editor/StringItemDialog.h"
#include "string_editor/StringPreview.h"
#include "strings/TranslationTable.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using orvane::test::ScriptedMessages;

namespace {

// A translation table file in the 4-byte form: phone 0x10 is desktop 'A'.
QByteArray tableFile()
{
    // Numbers are stored low byte first: the 1 after the form number is the count of entries, and
    // the entry itself is 10 00 41 00.
    QByteArray f("TMBK");
    f.append('\x01').append('\0').append('\x01').append('\0').append(QByteArray(4, '\0'));
    f.append('\x10').append('\0').append('A').append('\0');
    return f;
}

// Two slots at 0x40: "AB" (Len 4), "zz" (Len 3).
QByteArray image()
{
    // The literal is split because "\x10B" would be read as one hex escape. The length 7 is given
    // since the area holds zero bytes, at which a plain C string would end.
    QByteArray area("\x10"
                    "B\0\0zz\0",
                    7);
    QByteArray img(0x80, '\xEE');
    img.replace(0x40, area.size(), area);
    return img;
}

const QString kNoFont = QStringLiteral("Шрифт не загружен: прочтите вариант шрифта в главном окне");

class StringPreviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tablePath = test::writeFile(dir, "t.tra", tableFile());
        imagePath = test::writeFile(dir, "image.bin", image());
        paths.TranslationTablePath = tablePath;
        paths.StringImagePath = imagePath;
    }
    void TearDown() override
    {
        // The dialog was built on the form, and the form on the main window's settings and font
        // session, so they are released in the reverse order.
        dlg.reset();
        form.reset();
        main.reset();
    }
    // The font editor window with a variant of codes 0-0x7F, code c 1 + c % 4 wide.
    void loadFont()
    {
        main = std::make_unique<FontEditorWindow>(nullptr, dir.filePath("orvane.ini"));
        for (int c = 0; c < 0x80; ++c) {
            CharRecord r;
            r.Index = c;
            r.CharWidth = 1 + c % 4;
            r.CharHeight = 10;
            r.CharPresent = 1;
            QImage p(r.CharWidth, 10, QImage::Format_RGB32);
            p.fill(kBackground);
            p.setPixel(0, 0, kInk);
            r.Data = pictureToStored(p);
            ui(main).characters->appendAndPost(r);
        }
        // The window read its settings file, which names other files.
        main->settings.TranslationTablePath = tablePath;
        main->settings.StringImagePath = imagePath;
    }
    void openOn(int row)
    {
        // Without loadFont there is no main window: the form then works on the fixture's own
        // paths, and the dialog gets no font session.
        form = main ? std::make_unique<StringEditorWindow>(main.get(), &main->settings, &main->fontSession)
                    : std::make_unique<StringEditorWindow>(nullptr, &paths);
        form->seStringOffset->setValue(0x40);
        // The end is exclusive: 0x40 plus the 7 bytes of the area, so the 0xEE filling after it is
        // not read as a slot.
        form->seEndAddress->setValue(0x47);
        form->Button1Click();
        ASSERT_EQ(form->strings->recordCount(), 2);
        // The row must be chosen before the dialog's loadCurrentRow, which takes its text from the
        // form's current row.
        form->setCurrentRow(row);
        dlg = std::make_unique<StringItemDialog>(form.get(), main ? &main->fontSession : nullptr);
        dlg->loadCurrentRow();
        dlg->show();
    }
    // Tells the warning state by the colour in the style sheet, so a change of that colour in the
    // dialog must be made here too.
    bool red(const QLabel* l) const { return l->styleSheet().contains(QStringLiteral("C00000")); }

    QTemporaryDir dir;
    QString tablePath;
    QString imagePath;
    StringEditorSettings paths;
    ScriptedMessages boxes;
    std::unique_ptr<FontEditorWindow> main;
    std::unique_ptr<StringEditorWindow> form;
    std::unique_ptr<StringItemDialog> dlg;
};

TEST_F(StringPreviewWindow, WithoutAVariantThePreviewSaysSoAndStillCountsBytes)
{
    openOn(0);
    EXPECT_EQ(dlg->previewImage->text(), kNoFont);
    EXPECT_TRUE(dlg->previewImage->pixmap().isNull());
    // Two bytes of text in a slot of Len 4, where one byte is kept for the terminator.
    EXPECT_EQ(dlg->countLabel->text(), QStringLiteral("2 / 3"));
    EXPECT_FALSE(red(dlg->countLabel));
    EXPECT_EQ(dlg->size(), QSize(282, 129));
}

TEST_F(StringPreviewWindow, TheTextIsDrawnLiveInTheLoadedVariantWithItsWidthAndByteCount)
{
    loadFont();
    openOn(0);
    // "AB": 'A' is phone 0x10 (width 1), 'B' 0x42 (width 3).
    EXPECT_EQ(dlg->widthLabel->text(), QStringLiteral("Ширина: 4 пикс."));
    const StringPreview expected =
        previewString(QStringLiteral("AB"), form->session.LoadedTranslationTable, ui(main).characters, 0);
    ASSERT_FALSE(dlg->previewImage->pixmap().isNull());
    // The dialog chooses its own enlargement, so it is worked back from the picture: pixmap width
    // divided by the unscaled width of 4.
    const int zoom = dlg->previewImage->pixmap().width() / expected.width;
    ASSERT_GE(zoom, 1);
    // The image is brought to one pixel format first, so that a format chosen by the platform's
    // pixmap cannot make equal pictures differ.
    EXPECT_EQ(dlg->previewImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              drawStringPreview(expected, *ui(main).characters, zoom));

    // Typing with "+1": four characters fill the box, but the writer keeps
    // three of them, and the counter says so.
    dlg->plusOneBox->click();
    // Only the room in the box grows with "+1"; the limit shown stays at 3.
    EXPECT_EQ(dlg->countLabel->text(), QStringLiteral("2 / 3"));
    dlg->textBox->setFocus();
    dlg->textBox->moveCursor(QTextCursor::End);
    QTest::keyClicks(dlg->textBox, QStringLiteral("zz"));
    EXPECT_EQ(dlg->textBox->toPlainText(), QStringLiteral("ABzz"));
    // "ABzz" is 1 + 3 + 3 + 3 = 10 pixels: the width covers all the typed text, including the
    // character the writer will drop.
    EXPECT_EQ(dlg->widthLabel->text(), QStringLiteral("Ширина: 10 пикс."));
    EXPECT_EQ(dlg->countLabel->text(), QStringLiteral("3 / 3"));
    EXPECT_TRUE(red(dlg->countLabel));
    QTest::keyClick(dlg->textBox, Qt::Key_Backspace);
    EXPECT_EQ(dlg->countLabel->text(), QStringLiteral("3 / 3"));
    // Three characters exactly fill the slot, so the label reads the same as with four, and only
    // the colour tells the two apart.
    EXPECT_FALSE(red(dlg->countLabel));

    // A code the variant has no glyph for is named.
    dlg->textBox->loadText(QStringLiteral("я"));
    EXPECT_TRUE(dlg->widthLabel->text().contains(QStringLiteral("0xFF")));
    EXPECT_TRUE(red(dlg->widthLabel));
}

TEST_F(StringPreviewWindow, StringEditsAreUndoneInTheStringEditorAndAReadEmptiesItsHistory)
{
    loadFont();
    // Starts the font's history from a clean state, so the UnsavedChanges check further down
    // speaks only of what the string edits did.
    ui(main).history->setClean();
    openOn(1);
    dlg->textBox->loadText(QStringLiteral("y"));
    dlg->applyButton->click();
    dlg->textBox->loadText(QStringLiteral("x"));
    // Each apply is a step of its own, so "zz", "y", "x" takes two undos to get back to the start.
    dlg->applyButton->click();
    dlg.reset();
    ASSERT_EQ(form->strings->at(1).DATA1, QStringLiteral("x"));
    EXPECT_TRUE(form->undoButton->isEnabled());
    EXPECT_FALSE(form->redoButton->isEnabled());

    form->undoButton->click();
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("y"));
    // The text and its stored bytes must go back together, or the list would show one string and
    // hold another.
    EXPECT_EQ(form->strings->at(1).DATA1Bytes, QByteArray("y"));
    form->undoButton->click();
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("zz"));
    EXPECT_FALSE(form->undoButton->isEnabled());
    form->redoButton->click();
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("y"));
    EXPECT_FALSE(main->fontDocument.UnsavedChanges()); // string edits never touch the font's flag

    // The keys work on the window wherever the focus is.
    form->show();
    form->activateWindow();
    // Qt delivers shortcuts only to the active window, so the key presses have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("zz"));
    QTest::keyClick(form->grid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("y"));
    QTest::keyClick(form->grid, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second key for redo beside Ctrl+Y: the undo just before it gave "zz", and
    // this brings "y" back.
    QTest::keyClick(form->grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("y"));

    // "Прочесть" over the unwritten edit asks first; Yes reads anew.
    boxes.clear();
    // The answer has to be set before the click, because the question comes up while Button1Click
    // is running.
    boxes.answerYes();
    form->Button1Click();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(form->undoButton->isEnabled());
    EXPECT_FALSE(form->redoButton->isEnabled());
    // The edits were never written to the image file, so reading it again gives the first text.
    EXPECT_EQ(form->strings->at(1).DATA1, QStringLiteral("zz"));
}

} // namespace
