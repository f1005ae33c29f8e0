/*
 * Runs the glyph editor dialog on a font window that holds a list of character rows, and checks
 * what reaches the dialog's preview, the stored rows and the window's settings. Tests hand openOn
 * a callback that acts on the open dialog of one row; checks after that call see what closing it
 * has left behind. The file and font choosers are function members of the dialog, replaced by
 * lambdas here, and messages are read from boxes, so nothing waits for a user. Loading and drawing
 * stop at the preview until apply or fill writes to rows, so tests set the history clean first and
 * then look at UnsavedChanges.
 */
#include "glyph_editor/GlyphEditorDialog.h"
#include "support/FontEditorControls.h"

#include "app/FontEditorWindow.h"
#include "glyph_editor/GlyphEditorFixture.h"
#include "support/FileDrops.h"
#include "support/GridRows.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace orvane;
using namespace orvane::test;

namespace {

// Types text as key presses carrying it; QTest::keyClicks knows only ASCII.
void typeText(QWidget* field, const QString& text)
{
    // Sends one press and release per QChar, straight to the field. A character outside the basic
    // plane would arrive as two halves, so texts must stay within it, as those used here do.
    for (QChar c : text) {
        // The line edit inserts the text the event carries, so the unknown key code does no harm
        // and matches no editing shortcut.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class GlyphEditorDialogTest : public SimbolEditorWindowTest {};

TEST_F(GlyphEditorDialogTest, OpensOnTheRowShowingItsStoredPictureWithoutTouchingTheRenderFont)
{
    // Copies the font itself, not the pointer: the dialog works on the same object, and comparing
    // pointers would miss a change made in place.
    const QFont fontBefore = *window->settings.RenderFont;
    // Checks inside the callback count for nothing if it never runs, so the flag is tested after
    // openOn.
    bool opened = false;
    openOn(1, [&](GlyphEditorDialog& dlg) {
        opened = true;
        EXPECT_EQ(window->findChild<GlyphEditorDialog*>(), &dlg);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Редактирование символов"));
        EXPECT_EQ(dlg.size(), QSize(274, 270));
        // The fixture's rows start at code 0x40, so row 1 is 0x41, the letter A.
        EXPECT_EQ(dlg.SimbolIndex, 0x41);
        EXPECT_FALSE(dlg.SimbolFixed);
        EXPECT_EQ(dlg.SimbolHeight, kRowHeight);
        EXPECT_EQ(dlg.SimbolWidth, kRowWidth);
        EXPECT_EQ(dlg.edSimbol->text(), QStringLiteral("A"));
        EXPECT_EQ(dlg.seFontHeight->value(), kRowHeight);
        EXPECT_EQ(dlg.seFontHeight->maximum(), kRowHeight);
        EXPECT_TRUE(samePixels(dlg.GetPicture(), storedPicture(1)));
        EXPECT_TRUE(samePixels(dlg.SavedPicture, storedPicture(1)));
        // Loading has ended by the time the dialog is shown; while it lasts, a change of the
        // height field does not reach the render font.
        EXPECT_FALSE(dlg.Loading);
        // Fill starts disabled: both character fields are empty and both codes are 0, so neither
        // pair rises.
        EXPECT_FALSE(dlg.fillButton->isEnabled());
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(*window->settings.RenderFont, fontBefore);
    // The height field was loaded with the row's height, 16, yet the font keeps its 12 pixels:
    // filling the field during loading must not count as a user's choice.
    EXPECT_EQ(window->settings.RenderFont->pixelSize(), 12);
    EXPECT_EQ(window->findChild<GlyphEditorDialog*>(), nullptr); // released after it closed
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
}

TEST_F(GlyphEditorDialogTest, ADoubleClickOnTheGridRunsTheDialogModallyUntilItIsClosed)
{
    bool sawModal = false;
    // Queued before the double click because that call blocks in the dialog's own event loop; the
    // timer fires inside that loop. The callback has to close the dialog, or the emit below would
    // never return.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<GlyphEditorDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test; sawModal then stays false and is
        // reported below.
        ASSERT_NE(dlg, nullptr);
        sawModal = true;
        EXPECT_EQ(dlg->SimbolIndex, 0x42);
        dlg->seGapRight->setValue(5);
        dlg->move(480, 260);
        dlg->closeButton->click();
    });
    // Row 2 holds code 0x42, which the callback checks. The signal returns after the dialog has
    // closed, so the gap and the position are already in the settings on the next lines.
    emit ui(window).grid->doubleClicked(ui(window).characters->index(2, CharacterList::ColData));
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(window->settings.GapSettings.Right, 5);
    EXPECT_EQ(QPoint(window->settings.SimbolEditorLeft, window->settings.SimbolEditorTop), QPoint(480, 260));
    EXPECT_EQ(window->findChild<GlyphEditorDialog*>(), nullptr);
}

TEST_F(GlyphEditorDialogTest, EveryButtonHasItsHintAndAPicture)
{
    openOn(0, [&](GlyphEditorDialog& dlg) {
        const std::vector<std::pair<QToolButton*, QString>> buttons = {
            {dlg.openPictureButton, "Загрузить картинку буквы из файла"},
            {dlg.chooseFontButton, "Выбрать шрифт"},
            {dlg.applyButton, "Применить"},
            {dlg.applyFontButton, "Применить выбранный шрифт"},
            {dlg.restoreButton, "Восстановить"},
            {dlg.previousButton, "Предыдущий символ"},
            {dlg.nextButton, "Следующий символ"},
            {dlg.closeButton, "Закрыть"},
        };
        for (const auto& [button, hint] : buttons) {
            EXPECT_EQ(button->toolTip(), hint);
            EXPECT_FALSE(button->icon().isNull()) << hint.toStdString();
        }
        EXPECT_EQ(dlg.closeButton->size(), QSize(29, 29));
    });
}

TEST_F(GlyphEditorDialogTest, RemembersItsPlaceForTheRun)
{
    struct Step {
        std::optional<QPoint> expectedAtOpening; // nothing: centred on the main window
        QPoint movedTo;
    };
    // The order matters, since each opening starts from the place the step before it left in the
    // settings. Moving to (0, 300), for example, makes the third opening centre itself, although
    // Top is not 0.
    const Step steps[] = {
        {std::nullopt, {500, 300}},   // first opening: over the main window
        {QPoint(500, 300), {0, 300}}, // the remembered place
        {std::nullopt, {420, 0}},     // left 0 remembered: centred again
        {std::nullopt, {410, 220}},   // top 0 likewise
        {QPoint(410, 220), {410, 220}},
    };
    for (const Step& s : steps) {
        openOn(0, [&](GlyphEditorDialog& dlg) {
            if (s.expectedAtOpening) {
                EXPECT_EQ(dlg.pos(), *s.expectedAtOpening);
            } else {
                const QPoint off = dlg.frameGeometry().center() - window->frameGeometry().center();
                // Centres are whole pixels, so odd and even sizes can leave each axis one pixel
                // off; hence a tolerance of 2 for both together.
                EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
            }
            dlg.move(s.movedTo);
        });
        // A 0 is stored as it is; the choice to centre instead is made at the next opening, not at
        // closing.
        EXPECT_EQ(QPoint(window->settings.SimbolEditorLeft, window->settings.SimbolEditorTop), s.movedTo);
    }
}

TEST_F(GlyphEditorDialogTest, GapsGoBackOnCloseAndIntoTheNextRun)
{
    window->settings.GapSettings = {2, 1, 1};
    openOn(0, [&](GlyphEditorDialog& dlg) {
        EXPECT_EQ(dlg.seGapTop->value(), 2);
        EXPECT_EQ(dlg.seGapLeft->value(), 1);
        EXPECT_EQ(dlg.seGapRight->value(), 1);
        // Three different values, one of them negative, so that swapped fields or a lost sign
        // would show in the settings and in the file.
        dlg.seGapTop->setValue(3);
        dlg.seGapLeft->setValue(-1);
        dlg.seGapRight->setValue(4);
    });
    EXPECT_EQ(window->settings.GapSettings.Top, 3);
    EXPECT_EQ(window->settings.GapSettings.Left, -1);
    EXPECT_EQ(window->settings.GapSettings.Right, 4);
    // The next opening of this run...
    openOn(0, [&](GlyphEditorDialog& dlg) {
        EXPECT_EQ(dlg.seGapTop->value(), 3);
        EXPECT_EQ(dlg.seGapLeft->value(), -1);
        EXPECT_EQ(dlg.seGapRight->value(), 4);
    });
    // ...and the next run, through the settings file.
    window->FormClose();
    // The old window is destroyed before the new one is built; a plain assignment would build the
    // new one first. The two share only the ini file, so the gaps can come from nowhere else.
    window.reset();
    window = std::make_unique<FontEditorWindow>(nullptr, ini);
    EXPECT_EQ(window->settings.GapSettings.Top, 3);
    EXPECT_EQ(window->settings.GapSettings.Left, -1);
    EXPECT_EQ(window->settings.GapSettings.Right, 4);
    // The new window needs rows of its own before openOn can open on one.
    fillList(*ui(window).characters, 0x40, 0x41, kRowWidth, kRowHeight, false);
    openOn(0, [&](GlyphEditorDialog& dlg) { EXPECT_EQ(dlg.seGapRight->value(), 4); });
}

TEST_F(GlyphEditorDialogTest, ThePreviewRedrawsOnlyWithACharacterAndKeepsItsHeight)
{
    openOn(1, [&](GlyphEditorDialog& dlg) {
        const QImage stored = dlg.GetPicture();
        // Clearing the character leaves the preview; gap changes and "Применить
        // выбранный шрифт" then draw nothing.
        dlg.edSimbol->clear();
        // Nothing is drawn now, but the gap is kept: the typed W below is compared with a drawing
        // that uses the dialog's current options.
        dlg.seGapLeft->setValue(2);
        dlg.applyFontButton->click();
        EXPECT_TRUE(samePixels(dlg.GetPicture(), stored));
        // Typing draws.
        typeText(dlg.edSimbol, QStringLiteral("W"));
        QImage expected;
        // Draws the expected picture with the dialog's own options, so the check is about which
        // character, height and options the dialog uses, not about the shape of the letter.
        RenderSimbol(expected, kRowHeight, 'W', dlg.renderOptions());
        EXPECT_TRUE(samePixels(dlg.GetPicture(), expected));
        EXPECT_FALSE(samePixels(dlg.GetPicture(), stored));
        EXPECT_EQ(dlg.GetPicture().width(), renderedWidth('W', dlg.renderOptions()));
        // A 10-high picture loaded into the preview: the next drawing is 10 high.
        const QString path = dir.filePath("ten.bmp");
        ASSERT_TRUE(patternPicture(5, 10).save(path, "BMP"));
        dlg.choosePictureFile = [&] { return path; };
        dlg.openPictureButton->click();
        // Asserted, because the height check after the next drawing means nothing unless the
        // preview really was 10 high before it.
        ASSERT_EQ(dlg.GetPicture().height(), 10);
        dlg.edSimbol->setText(QStringLiteral("ж"));
        // The height comes from the picture in the preview, not from the row, whose height is
        // still 16.
        EXPECT_EQ(dlg.GetPicture().height(), 10);
        EXPECT_GT(inkCount(dlg.GetPicture()), 0);
        // "Восстановить" brings back the stored 16-high picture; the list is untouched.
        dlg.restoreButton->click();
        // Restoring concerns the picture alone. The character and the gap entered meanwhile stay,
        // so the preview no longer matches the field until something is drawn again.
        EXPECT_TRUE(samePixels(dlg.GetPicture(), stored));
        EXPECT_EQ(dlg.edSimbol->text(), QStringLiteral("ж"));
        EXPECT_EQ(dlg.seGapLeft->value(), 2);
    });
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
}

TEST_F(GlyphEditorDialogTest, ApplyStoresThePreviewIntoTheRowAndRaisesUnsavedChanges)
{
    openOn(2, [&](GlyphEditorDialog& dlg) {
        // Unchanged preview: still posted.
        dlg.applyButton->click();
        EXPECT_TRUE(window->fontDocument.UnsavedChanges());
        // Marking the history clean turns UnsavedChanges false again, so the next check sees the
        // effect of the second apply alone.
        ui(window).history->setClean();
        dlg.edSimbol->setText(QStringLiteral("M"));
        // Moves the grid off the edited row. An apply that wrote to the current row would hit row
        // 0 instead of the row with code 0x42.
        test::selectRow(*window, 0);
        dlg.applyButton->click();
        EXPECT_TRUE(window->fontDocument.UnsavedChanges());
        EXPECT_EQ(test::currentRowOf(*window), 2); // located by Index
        EXPECT_TRUE(samePixels(storedPicture(2), dlg.GetPicture()));
        // The row's width follows the preview because this list was not filled as fixed width;
        // AFixedWidthRowCutsAnImportedPicture covers the other case.
        EXPECT_EQ(ui(window).characters->at(2).CharWidth, dlg.GetPicture().width());
        // A code without a row: nothing changes.
        ui(window).history->setClean();
        test::selectRow(*window, 1);
        dlg.SimbolIndex = 0x99;
        dlg.applyButton->click();
        EXPECT_FALSE(window->fontDocument.UnsavedChanges());
        EXPECT_EQ(test::currentRowOf(*window), 1);
    });
    // Also covers the code without a row: apply passes over it silently, with no message.
    EXPECT_TRUE(boxes.shown().empty());
}

// A row 0 pixels high draws no picture, but applying a drawn character keeps
// its advance and gaps as the row's width.
TEST_F(GlyphEditorDialogTest, ApplyOnARowOfHeightZeroKeepsTheDrawnWidth)
{
    fillList(*ui(window).characters, 0x40, 0x43, kRowWidth, 0, false);
    openOn(1, [&](GlyphEditorDialog& dlg) {
        dlg.seGapLeft->setValue(2);
        dlg.seGapRight->setValue(3);
        dlg.edSimbol->setText(QStringLiteral("W"));
        // With a height of 0 there is no image to take a width from, so the width stored below has
        // to be worked out from the character and the gaps.
        EXPECT_TRUE(dlg.GetPicture().isNull());
        dlg.applyButton->click();
        const std::int32_t expected = renderedWidth('W', dlg.renderOptions());
        // The gaps alone give 2 + 3 = 5; anything above that is the letter's own advance, so this
        // shows that both parts are counted.
        EXPECT_GT(expected, 5);
        EXPECT_EQ(ui(window).characters->at(1).CharWidth, expected);
        EXPECT_EQ(ui(window).characters->at(1).CharHeight, 0);
    });
}

TEST_F(GlyphEditorDialogTest, NeighbourButtonsLoadTheNextRowAsTheOpeningDoes)
{
    // The second row's picture differs from the first's so that a load shows.
    test::selectRow(*window, 1);
    // Picture and sizes are changed together so that they agree. The height 12 lies below the
    // other rows' 16, so stepping onto this row lowers the height field's maximum and stepping off
    // raises it.
    ui(window).characters->editRow(test::currentRowOf(*window), [](CharRecord& r) {
        r.Data = pictureToStored(patternPicture(9, 12));
        r.CharHeight = 12;
        r.CharWidth = 9;
    });
    // The preparation above must not count as a change, because the check at the end is about the
    // neighbour buttons only.
    ui(window).history->setClean();
    const QFont fontBefore = *window->settings.RenderFont;
    openOn(0, [&](GlyphEditorDialog& dlg) {
        const QImage first = dlg.GetPicture();
        dlg.previousButton->click(); // already at the first row
        EXPECT_EQ(dlg.SimbolIndex, 0x40);
        EXPECT_TRUE(samePixels(dlg.GetPicture(), first));

        // Moving on loads everything afresh: code, character, sizes, height range, preview and the
        // picture kept for restoring. The grid's current row moves along.
        dlg.nextButton->click();
        EXPECT_EQ(dlg.SimbolIndex, 0x41);
        EXPECT_EQ(dlg.edSimbol->text(), QStringLiteral("A"));
        EXPECT_EQ(dlg.SimbolHeight, 12);
        EXPECT_EQ(dlg.SimbolWidth, 9);
        EXPECT_EQ(dlg.seFontHeight->value(), 12);
        EXPECT_EQ(dlg.seFontHeight->maximum(), 12);
        EXPECT_TRUE(samePixels(dlg.GetPicture(), patternPicture(9, 12)));
        EXPECT_TRUE(samePixels(dlg.SavedPicture, patternPicture(9, 12)));
        EXPECT_EQ(test::currentRowOf(*window), 1);

        dlg.nextButton->click();
        dlg.nextButton->click();
        EXPECT_EQ(dlg.SimbolIndex, 0x43);
        EXPECT_EQ(dlg.SimbolHeight, kRowHeight); // back from 12: the range grew again
        // A spin box holds a value to its range, so 16 can appear here only if the maximum was
        // raised from 12 before the value was set.
        EXPECT_EQ(dlg.seFontHeight->value(), kRowHeight);
        dlg.nextButton->click(); // the last row
        EXPECT_EQ(dlg.SimbolIndex, 0x43);
        dlg.previousButton->click();
        EXPECT_EQ(dlg.SimbolIndex, 0x42);
        EXPECT_EQ(dlg.edSimbol->text(), QStringLiteral("B"));
    });
    // The height field went from 16 to 12 and back while rows were loaded, and none of it may
    // reach the render font.
    EXPECT_EQ(*window->settings.RenderFont, fontBefore);
    EXPECT_FALSE(window->fontDocument.UnsavedChanges());
}

TEST_F(GlyphEditorDialogTest, CharacterFieldsRefuseCharactersWithoutAWindows1251Code)
{
    struct Case {
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("ж"), QStringLiteral("ж")},
        {QStringLiteral("€"), QStringLiteral("€")}, // 0x88
        {QStringLiteral("ä"), QString()},
        {QStringLiteral("中"), QString()},
        {QStringLiteral("Wx"), QStringLiteral("W")}, // one character at most
    };
    openOn(0, [&](GlyphEditorDialog& dlg) {
        for (QLineEdit* field : {dlg.edSimbol, dlg.edStartSimbol, dlg.edEndSimbol}) {
            EXPECT_EQ(field->maxLength(), 1);
            EXPECT_EQ(field->alignment(), Qt::AlignCenter);
            for (const Case& c : cases) {
                // The field takes one character at most, so a leftover from the case before would
                // block the next one.
                field->clear();
                // Sent as key presses because a line edit does not validate text given by setText;
                // only typed input meets the refusal tested here.
                typeText(field, c.typed);
                EXPECT_EQ(field->text(), c.kept) << c.typed.toStdString();
            }
        }
    });
}

TEST_F(GlyphEditorDialogTest, TheHeightFieldSetsTheRenderFontsPixelSizeOnlyOutsideLoading)
{
    openOn(1, [&](GlyphEditorDialog& dlg) {
        dlg.seFontHeight->setValue(9);
        EXPECT_EQ(window->settings.RenderFont->pixelSize(), 9);
        // The font's size changes the drawing, not the picture: the preview keeps the row's
        // height.
        EXPECT_EQ(dlg.GetPicture().height(), kRowHeight);
        dlg.seFontHeight->setValue(40); // above the row's height: held at it
        EXPECT_EQ(dlg.seFontHeight->value(), kRowHeight);
        EXPECT_EQ(window->settings.RenderFont->pixelSize(), kRowHeight);
        dlg.BeginLoad();
        // The same kind of change that took effect above is ignored between BeginLoad and EndLoad;
        // the font stays at 16 although the field is given 5.
        dlg.seFontHeight->setValue(5);
        dlg.EndLoad();
        EXPECT_EQ(window->settings.RenderFont->pixelSize(), kRowHeight);
    });
}

// One choice in the font dialog: the row it is made for and the point size the replaced chooser
// returns.
struct FontCase {
    std::int32_t rowHeight;
    qreal chosenPoints;
};

TEST_F(GlyphEditorDialogTest, AChosenFontIsBroughtDownToTheRowHeight)
{
    // The cases use the resolution of the running system, so their pixel sizes are computed; the
    // two checks below fix it at 96 to have known answers.
    const int dpi = renderDotsPerInch();
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels, exactly the row's height.
    EXPECT_EQ(largestPointSize(16, 96), 12);
    // 8 points give 10.67 pixels, which rounds to 11 and fits; 9 points would give 12.
    EXPECT_EQ(largestPointSize(11, 96), 8);
    // At 96 dots per inch the two 72 point choices are brought down to 12 and 8 points, while 6,
    // 12 and 14 points fit their rows and stay as chosen.
    const FontCase cases[] = {{16, 72}, {11, 72}, {16, 6}, {16, 12}, {30, 14}};
    for (const FontCase& c : cases) {
        fillList(*ui(window).characters, 0x40, 0x41, kRowWidth, c.rowHeight, false);
        openOn(0, [&](GlyphEditorDialog& dlg) {
            QFont started;
            dlg.chooseFont = [&](const QFont& start) {
                started = start;
                QFont f = dejaVuSans(10);
                f.setPointSizeF(c.chosenPoints);
                // Underlining stands for whatever else the user picked: bringing the size down
                // must not lose it.
                f.setUnderline(true);
                return std::optional<QFont>(f);
            };
            const QFont before = *window->settings.RenderFont;
            dlg.chooseFontButton->click();
            EXPECT_EQ(started, before); // the dialog starts from the render font
            const qreal points = std::min<qreal>(c.chosenPoints, largestPointSize(c.rowHeight, dpi));
            // For example, 6 points at 96 dots per inch become 8 pixels. The same rounding gives
            // 11 pixels for the row 11 high, so the limit checked below is just met.
            const int pixels = qRound(points * dpi / 72.0);
            EXPECT_EQ(window->settings.RenderFont->pixelSize(), pixels) << c.rowHeight << " " << c.chosenPoints;
            EXPECT_LE(window->settings.RenderFont->pixelSize(), c.rowHeight);
            EXPECT_TRUE(window->settings.RenderFont->underline());
            EXPECT_EQ(dlg.seFontHeight->value(), pixels);
            // The preview was redrawn in the new font.
            QImage expected;
            // Row 0 has code 0x40, which is the character @.
            RenderSimbol(expected, c.rowHeight, '@', dlg.renderOptions());
            EXPECT_TRUE(samePixels(dlg.GetPicture(), expected));
        });
        *window->settings.RenderFont = dejaVuSans(12);
    }
    // Cancelled: nothing changes.
    openOn(0, [&](GlyphEditorDialog& dlg) {
        const QImage shown = dlg.GetPicture();
        dlg.chooseFont = [](const QFont&) { return std::optional<QFont>(); };
        dlg.chooseFontButton->click();
        // The loop puts the 12 pixel font back after each case, so this compares with a known
        // start.
        EXPECT_EQ(*window->settings.RenderFont, dejaVuSans(12));
        EXPECT_TRUE(samePixels(dlg.GetPicture(), shown));
    });
}

TEST_F(GlyphEditorDialogTest, SmoothingIsTheUsersChoiceAndStaysWithTheRenderFont)
{
    openOn(1, [&](GlyphEditorDialog& dlg) {
        EXPECT_FALSE(dlg.cbSmoothing->isChecked());
        dlg.cbSmoothing->click();
        // The choice is held in the font's style strategy, not in the dialog, which is why the
        // second opening below finds the box checked.
        EXPECT_TRUE(window->settings.RenderFont->styleStrategy() & QFont::PreferAntialias);
        dlg.edSimbol->setText(QStringLiteral("S"));
        // Counts pixels that are neither ink nor background. Such in-between shades come from
        // smoothing, so one is enough to show that the drawing used it.
        int other = 0;
        const QImage img = dlg.GetPicture();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                other += img.pixel(x, y) != kInk && img.pixel(x, y) != kBackground;
        EXPECT_GT(other, 0);
    });
    openOn(1, [&](GlyphEditorDialog& dlg) { EXPECT_TRUE(dlg.cbSmoothing->isChecked()); });
}

TEST_F(GlyphEditorDialogTest, PictureImportRefusesWithAMessageAndLeavesThePreview)
{
    struct Case {
        const char* name;
        int width, height; // 0: not a picture
        QString message;
    };
    const QString tooHigh = QStringLiteral("Высота картинки не может быть больше высоты шрифта");
    // The limit includes the row's height: 16 is accepted and 17 refused. The third file has a
    // picture's extension but holds text, and its message must name the file.
    const Case cases[] = {
        {"exactly.bmp", 5, kRowHeight, QString()},
        {"higher.bmp", 5, kRowHeight + 1, tooHigh},
        {"notes.bmp", 0, 0, QStringLiteral("notes.bmp")},
    };
    openOn(1, [&](GlyphEditorDialog& dlg) {
        for (const Case& c : cases) {
            boxes.clear();
            dlg.Button5Click();
            const QImage before = dlg.GetPicture();
            // A real picture gets only its path here and is saved just below; width 0 writes the
            // text file at once.
            const QString path = c.width ? dir.filePath(c.name) : writeFile(dir, c.name, "not a picture at all");
            if (c.width) {
                ASSERT_TRUE(patternPicture(c.width, c.height).save(path, "BMP"));
            }
            dlg.choosePictureFile = [&] { return path; };
            dlg.openPictureButton->click();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(boxes.shown().empty());
                EXPECT_TRUE(samePixels(dlg.GetPicture(), patternPicture(c.width, c.height)));
                continue;
            }
            // Asserted rather than expected, because the lines below read the first message and
            // would run past an empty list.
            ASSERT_EQ(boxes.shown().size(), 1u) << c.name;
            EXPECT_TRUE(boxes.shown()[0].text.contains(c.message)) << boxes.shown()[0].text.toStdString();
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
            EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
            EXPECT_TRUE(samePixels(dlg.GetPicture(), before)) << c.name;
        }
        // Cancelled: nothing happens.
        boxes.clear();
        const QImage before = dlg.GetPicture();
        dlg.choosePictureFile = [] { return QString(); };
        dlg.openPictureButton->click();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(samePixels(dlg.GetPicture(), before));
    });
    EXPECT_FALSE(window->fontDocument.UnsavedChanges()); // imported pictures reach the row only through "Применить"
}

TEST_F(GlyphEditorDialogTest, AFixedWidthRowCutsAnImportedPicture)
{
    fillList(*ui(window).characters, 0x40, 0x41, 8, kRowHeight, true);
    openOn(0, [&](GlyphEditorDialog& dlg) {
        // The row is fixed at 8 wide: a picture of 12 is cut to 8, while one of 6 stays 6 and is
        // not widened.
        for (const auto& [width, shown] : {std::pair{12, 8}, std::pair{6, 6}}) {
            const QString path = dir.filePath(QStringLiteral("w%1.bmp").arg(width));
            ASSERT_TRUE(patternPicture(width, 10).save(path, "BMP"));
            dlg.choosePictureFile = [&] { return path; };
            dlg.openPictureButton->click();
            EXPECT_EQ(dlg.GetPicture().width(), shown);
        }
        // The preview still holds the second picture, so the row ends up with a picture 6 wide
        // under a width of 8.
        dlg.applyButton->click();
        EXPECT_EQ(ui(window).characters->at(0).CharWidth, 8); // fixed: the width stays
        EXPECT_EQ(storedPicture(0).width(), 6);
    });
}

// The characters are UTF-8 strings because some of them are Cyrillic, and an empty string leaves
// the field empty.
struct EnableCase {
    const char* start;
    const char* end;
    int from, to;
    bool enabled;
};

TEST_F(GlyphEditorDialogTest, FillIsEnabledOnlyForRisingCharactersAndCodes)
{
    // Both pairs must rise strictly. An empty field counts as 0, so an empty start lies below b,
    // while an empty end is below nothing. The two letters that look alike are a Latin and a
    // Cyrillic one; as signed bytes 0xC0 would be -64 and the order would turn round.
    const EnableCase cases[] = {
        {"a", "b", 0x10, 0x11, true},  {"a", "b", 0x10, 0x10, false}, // equal codes
        {"a", "b", 0x11, 0x10, false}, {"b", "b", 0x10, 0x11, false}, // equal characters
        {"c", "b", 0x10, 0x11, false}, {"", "b", 0x10, 0x11, true},   // an empty start counts as 0
        {"a", "", 0x10, 0x11, false},  {"", "", 0x10, 0x11, false},
        {"A", "А", 0x10, 0x11, true},                                // 0x41 < 0xC0: compared unsigned
        {"А", "A", 0x10, 0x11, false}, {"Я", "я", 0x00, 0xFF, true}, // 0xDF < 0xFF
    };
    openOn(0, [&](GlyphEditorDialog& dlg) {
        EXPECT_EQ(dlg.seSimbolFrom->maximum(), 255);
        EXPECT_EQ(dlg.seSimbolTo->maximum(), 255);
        EXPECT_EQ(dlg.seSimbolFrom->value(), 0);
        EXPECT_TRUE(dlg.edStartSimbol->text().isEmpty());
        for (const EnableCase& c : cases) {
            // All cases share one dialog, so the button passes through mixtures of the old case
            // and the new one; only its state after the fourth field is checked.
            dlg.edStartSimbol->setText(QString::fromUtf8(c.start));
            dlg.edEndSimbol->setText(QString::fromUtf8(c.end));
            dlg.seSimbolFrom->setValue(c.from);
            dlg.seSimbolTo->setValue(c.to);
            EXPECT_EQ(dlg.fillButton->isEnabled(), c.enabled)
                << c.start << " " << c.end << " " << c.from << " " << c.to;
        }
    });
}

TEST_F(GlyphEditorDialogTest, FillFromTheDialogChangesRowsButNotThePreview)
{
    // Rows start at code 0 here, so a row number equals its code and storedPicture can be asked by
    // code.
    fillList(*ui(window).characters, 0, 0x7F, kRowWidth, kRowHeight, false);
    openOn(0x41, [&](GlyphEditorDialog& dlg) {
        const QImage shown = dlg.GetPicture();
        // An empty start character: enabled, and a click does nothing.
        dlg.edEndSimbol->setText(QStringLiteral("b"));
        dlg.seSimbolFrom->setValue(0x70);
        // The range runs past the last row, 0x7F; codes without a row are passed over, and the
        // current row ends at 0x7F.
        dlg.seSimbolTo->setValue(0xFF);
        ASSERT_TRUE(dlg.fillButton->isEnabled());
        ui(window).history->setClean();
        dlg.fillButton->click();
        EXPECT_FALSE(window->fontDocument.UnsavedChanges());

        dlg.edStartSimbol->setText(QStringLiteral("a"));
        dlg.fillButton->click();
        EXPECT_TRUE(window->fontDocument.UnsavedChanges());
        EXPECT_EQ(ui(window).characters->at(test::currentRowOf(*window)).Index, 0x7F);
        for (int code = 0x70; code <= 0x7F; ++code) {
            QImage expected;
            // Characters count up along with the codes: 0x70 gets a, 0x71 gets b, and 0x7F gets p.
            // The end character only has a say in enabling the button; the fill runs on past b.
            RenderSimbol(expected, kRowHeight, std::uint8_t('a' + code - 0x70), dlg.renderOptions());
            EXPECT_TRUE(samePixels(storedPicture(code), expected)) << code;
        }
        // The row just below the range keeps the picture it was filled with.
        EXPECT_TRUE(samePixels(storedPicture(0x6F), patternPicture(kRowWidth, kRowHeight)));
        EXPECT_TRUE(samePixels(dlg.GetPicture(), shown));
        EXPECT_TRUE(samePixels(dlg.SavedPicture, shown));
        EXPECT_EQ(dlg.edSimbol->text(), QStringLiteral("A"));
        // Enter in a field does not start another fill.
        ui(window).history->setClean();
        // In a QDialog, Return can press an auto-default push button, and fill is enabled at this
        // point, so an unwanted fill would show as an unsaved change.
        QTest::keyClick(dlg.edSimbol, Qt::Key_Return);
        EXPECT_FALSE(window->fontDocument.UnsavedChanges());
    });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(GlyphEditorDialogTest, NoTextIsClippedWithTheFontsOfThisSystem)
{
    openOn(0, [&](GlyphEditorDialog& dlg) {
        int checked = 0;
        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            QString text;
            // Labels that show a pixmap and tool buttons are left out, as they carry pictures
            // rather than text that could be clipped.
            if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull())
                text = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QToolButton*>(w))
                text = b->text();
            if (text.isEmpty())
                continue;
            ++checked;
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
            EXPECT_LE(w->fontMetrics().height(), w->height()) << w->objectName().toStdString();
            // ...and inside the dialog.
            const QRect inDialog(w->mapTo(&dlg, QPoint(0, 0)), w->size());
            EXPECT_TRUE(dlg.rect().contains(inDialog)) << w->objectName().toStdString();
        }
        // The count keeps the loop honest: if the filters above passed over a widget, the size
        // checks would succeed without having looked at it.
        EXPECT_EQ(checked, 11); // nine labels, the check box and "Заполнить"
        // The widest values the number fields take still fit their text areas.
        for (QSpinBox* gap : {dlg.seGapTop, dlg.seGapLeft, dlg.seGapRight})
            gap->setValue(gap->minimum());
        dlg.seSimbolFrom->setValue(0xFF);
        dlg.seSimbolTo->setValue(0xFF);
        dlg.seFontHeight->setValue(dlg.seFontHeight->maximum());
        for (QSpinBox* box : {static_cast<QSpinBox*>(dlg.seGapTop), static_cast<QSpinBox*>(dlg.seGapLeft),
                              static_cast<QSpinBox*>(dlg.seGapRight), static_cast<QSpinBox*>(dlg.seFontHeight),
                              static_cast<QSpinBox*>(dlg.seSimbolFrom), static_cast<QSpinBox*>(dlg.seSimbolTo)}) {
            // A spin box holds its text in an inner line edit, whose width is the room left beside
            // the arrows; the box's own width would be too generous.
            const auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 4, edit->width())
                << box->objectName().toStdString() << " " << edit->text().toStdString();
        }
        dlg.edSimbol->setText(QStringLiteral("Ж"));
        dlg.edStartSimbol->setText(QStringLiteral("Ш"));
        dlg.edEndSimbol->setText(QStringLiteral("Щ"));
        // Kept for looking at.
        dlg.grab().save(QStringLiteral(ORVANE_BINARY_DIR "/window->SimbolEditorDlg.png"));
    });
}

TEST_F(GlyphEditorDialogTest, APictureDroppedOnTheEditorIsLoadedAsTheButtonLoadsIt)
{
    const QString ten = dir.filePath("ten.png");
    ASSERT_TRUE(patternPicture(5, 10).save(ten, "PNG"));
    const QString tall = dir.filePath("tall.bmp");
    ASSERT_TRUE(patternPicture(5, kRowHeight + 1).save(tall, "BMP"));
    const QString text = writeFile(dir, "notes.txt", "not a picture");
    openOn(1, [&](GlyphEditorDialog& dlg) {
        const QImage before = dlg.GetPicture();
        EXPECT_FALSE(dropFiles(&dlg, {text}));
        EXPECT_TRUE(samePixels(dlg.GetPicture(), before));
        // Too high: the button's refusal, and the preview as it was.
        EXPECT_TRUE(dropFiles(dlg.zoomButton, {tall}));
        // Exactly one message also shows that the text file before it gave none.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Высота картинки не может быть больше высоты шрифта"));
        EXPECT_TRUE(samePixels(dlg.GetPicture(), before));
        EXPECT_TRUE(dropFiles(&dlg, {ten}));
        EXPECT_EQ(dlg.GetPicture().height(), 10);
        EXPECT_GT(inkCount(dlg.GetPicture()), 0);
    });
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(window->fontDocument.UnsavedChanges()); // loaded into the preview only
}

// A long fill shows the busy cursor and then a progress dialog; "Отмена" there
// leaves every row as it was, and the cursor is put back either way.
TEST_F(GlyphEditorDialogTest, ALongFillShowsProgressAndItsCancelChangesNothing)
{
    fillList(*ui(window).characters, 0, 0x7F, kRowWidth, kRowHeight, false);
    // Cancelling comes first, so that pass starts from the untouched rows; the second pass then
    // lets the same fill finish.
    for (const bool cancel : {true, false}) {
        openOn(0x41, [&](GlyphEditorDialog& dlg) {
            // A copy of the records, because the list itself is what the fill changes.
            const std::vector<CharRecord> before = ui(window).characters->records();
            const std::size_t steps = ui(window).history->undoCount();
            dlg.edStartSimbol->setText(QStringLiteral("a"));
            dlg.edEndSimbol->setText(QStringLiteral("b"));
            dlg.seSimbolFrom->setValue(0x40);
            dlg.seSimbolTo->setValue(0x7F);
            dlg.BusyDelayMs = 0; // as if two seconds had passed at the first code
            int shown = 0;
            // Called from within the fill while the progress dialog is up, so the busy cursor can
            // be checked and the cancel given at that moment.
            dlg.ProgressShown = [&](QProgressDialog& progress) {
                ++shown;
                ASSERT_NE(QApplication::overrideCursor(), nullptr);
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                // Codes 0x40 to 0x7F, both included, are 0x40 steps.
                EXPECT_EQ(progress.maximum(), 0x40);
                if (cancel)
                    progress.cancel();
            };
            dlg.fillButton->click();
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is put back";
            bool same = true;
            for (std::size_t i = 0; i < before.size(); ++i)
                same = same && sameRecord(ui(window).characters->records()[i], before[i]);
            // After a cancel every record must match; after a finished fill at least one must
            // differ.
            EXPECT_EQ(same, cancel);
            // A finished fill of 64 codes is a single undo step, and a cancelled one adds none.
            EXPECT_EQ(ui(window).history->undoCount(), cancel ? steps : steps + 1);
            // A cancelled fill must not linger as a step that redo could bring back.
            EXPECT_FALSE(ui(window).history->canRedo());
        });
    }
}

} // namespace
