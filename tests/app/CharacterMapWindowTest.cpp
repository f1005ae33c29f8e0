/*
 * Checks the character map, a second view that takes the grid's place over the same character
 * list. The first test switches it on and follows the current row from the list to both views and
 * from the map back, then goes on to a double click and the zoom. The second closes and rebuilds
 * the window on one settings file to see the choice survive. The last leaves the map aside and
 * follows the status line through three reads of the fonts.
 */
#include "app/FontEditorWindow.h"
#include "app/TwoFontWindow.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The glyph bytes are constant, since these tests look at rows, geometry and settings and not at
// pictures.
class CharacterMapWindow : public TwoFontWindow {
protected:
    QByteArray imageBytes() const override { return twoFontImage(QByteArray(22, '\x5A'), QByteArray(20, '\x3C')); }
    int gridRow() const { return ui(window).grid->selectionModel()->currentIndex().row(); }
};

TEST_F(CharacterMapWindow, TheMapShowsTheGridsRowsInItsPlaceAndOpensTheGlyphEditor)
{
    read(0);
    ASSERT_NE(ui(window).characterMap, nullptr);
    // The window has not been shown yet, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the map would appear along with the window.
    EXPECT_FALSE(ui(window).characterMap->isVisibleTo(window.get()));
    ASSERT_EQ(window->findChild<QAction*>(QStringLiteral("CharacterMapAction")), ui(window).characterMapAction);
    EXPECT_TRUE(ui(window).gridMenu->actions().contains(ui(window).characterMapAction));

    ui(window).characterMapAction->trigger();
    EXPECT_TRUE(ui(window).characterMap->isVisibleTo(window.get()));
    EXPECT_EQ(ui(window).characterMap->geometry(), ui(window).grid->geometry());
    // Both views must use the very same model object; a copy would let their rows drift apart.
    EXPECT_EQ(ui(window).characterMap->model(), ui(window).characters);
    EXPECT_EQ(ui(window).characterMap->model()->rowCount(), 4);
    // The grid follows the window: so does the map.
    window->resize(window->width() + 120, window->height() + 60);
    EXPECT_EQ(ui(window).characterMap->geometry(), ui(window).grid->geometry());

    // One current row for the list, the grid and the map.
    ui(window).characters->setCurrentRow(2);
    EXPECT_EQ(gridRow(), 2);
    EXPECT_TRUE(ui(window).characterMap->selectionModel()->isRowSelected(2, {}));
    // Sets the row from the map's side, the reverse of the step above. The Rows flag selects the
    // whole row, although the index names a single column.
    ui(window).characterMap->selectionModel()->setCurrentIndex(ui(window).characters->index(1, CharacterList::ColData),
                                                               QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    EXPECT_EQ(ui(window).characters->currentRow(), 1);
    EXPECT_EQ(gridRow(), 1);

    // A double click on a cell opens the glyph editor on that character.
    std::vector<std::int32_t> opened;
    // Takes the place of showing the glyph editor and notes which character was current at that
    // moment, so the double click returns without a dialog to close.
    window->setGlyphEditorShow([&](GlyphEditorDialog&) { opened.push_back(ui(window).characters->current().Index); });
    window->show();
    // The cell's place is asked for only once the window is exposed, when the layout is settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Rows count from 0, so this is the last of the four. visualRect() answers in viewport
    // coordinates, which is why the click goes to the viewport and not to the view.
    const QRect third = ui(window).characterMap->visualRect(ui(window).characters->index(3, CharacterList::ColData));
    ASSERT_TRUE(third.isValid());
    QTest::mouseDClick(ui(window).characterMap->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(opened, std::vector<std::int32_t>{3});
    EXPECT_EQ(gridRow(), 3);

    // The zoom of the glyph column zooms the cells.
    const QSize before = ui(window).characterMap->cellSize();
    ui(window).seGlyphZoom->setValue(3);
    EXPECT_EQ(ui(window).characterMap->zoom(), 3);
    EXPECT_GT(ui(window).characterMap->cellSize().height(), before.height());

    // The action works as a switch: a second trigger hides the map, and the grid must be able to
    // take the keyboard focus again.
    ui(window).characterMapAction->trigger();
    EXPECT_FALSE(ui(window).characterMap->isVisibleTo(window.get()));
    EXPECT_EQ(ui(window).grid->focusPolicy(), Qt::StrongFocus);
}

TEST_F(CharacterMapWindow, TheChoiceIsKeptInTheSettings)
{
    ui(window).ShowCharacterMap(true);
    EXPECT_TRUE(ui(window).characterMapAction->isChecked());
    // FormClose() is what writes the settings, so it has to run before the file is read here or by
    // another window.
    window->FormClose();
    EXPECT_TRUE(readFile(dir.filePath("orvane.ini")).contains("CharacterMap=1\r\n"));

    auto again = std::make_unique<FontEditorWindow>(nullptr, dir.filePath("orvane.ini"));
    EXPECT_TRUE(ui(again).characterMapAction->isChecked());
    // The new window is never shown or told to show the map; the state can only have come from the
    // file.
    EXPECT_TRUE(ui(again).characterMap->isVisibleTo(again.get()));
    ui(again).ShowCharacterMap(false);
    again->FormClose();
    EXPECT_TRUE(readFile(dir.filePath("orvane.ini")).contains("CharacterMap=0\r\n"));
    // The new window is built before the assignment destroys the old one, so the 0 must already be
    // in the file, as the FormClose() above sees to.
    again = std::make_unique<FontEditorWindow>(nullptr, dir.filePath("orvane.ini"));
    EXPECT_FALSE(ui(again).characterMap->isVisibleTo(again.get()));
}

// "Прочесть шрифты" says what it found when it found nothing, and a new action
// takes away what the line said of the one before.
TEST_F(CharacterMapWindow, TheStatusLineSaysWhenNoFontIsAtTheOffsetAndClearsOnTheNextAction)
{
    // The three reads build on one another: one that finds nothing, one that finds both fonts, and
    // one that fails. The good read in the middle clears the first message and fills the list that
    // the failing read must leave alone.
    ui(window).seFontTableOffset->setValue(0x40); // zeros: no font there
    ui(window).Button3Click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ui(window).statusLine->text(),
              QStringLiteral("По смещению 0x40 шрифтов нет: проверьте «Смещение блока шрифтов»"));

    ui(window).seFontTableOffset->setValue(static_cast<int>(kTwoFontDirectory));
    ui(window).Button3Click();
    EXPECT_TRUE(ui(window).statusLine->text().isEmpty()) << ui(window).statusLine->text().toStdString();
    EXPECT_EQ(ui(window).fontList->count(), 2);

    ui(window).imageField->setFileName(dir.filePath("missing.bin"));
    ui(window).Button3Click();
    // A file that cannot be read is reported in the status line only, without a box.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(ui(window).statusLine->text().startsWith(QStringLiteral("Шрифты не прочитаны: ")))
        << ui(window).statusLine->text().toStdString();
    EXPECT_EQ(ui(window).fontList->count(), 2); // the lists keep what they held
}

} // namespace
