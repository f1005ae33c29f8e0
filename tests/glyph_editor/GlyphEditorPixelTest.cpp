/*
 * Checks pixel editing in the glyph editor dialog, from a mouse click on the zoom canvas to the
 * picture stored in the font editor window. Clicks change the dialog's own picture first; the
 * window counts as changed once Apply is pressed, and the stored edit can then be undone in one
 * step. The steps run inside the callback given to openOn, while the dialog is up, so checks on
 * the final stored picture come after openOn returns.
 */
#include "glyph_editor/GlyphEditorDialog.h"
#include "support/FontEditorControls.h"

#include "app/FontEditorWindow.h"
#include "base/EditHistory.h"
#include "fonts/PixelEditing.h"
#include "glyph_editor/GlyphEditorFixture.h"
#include "glyph_editor/PixelZoomView.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Aims at the middle of a picture pixel, away from the borders with its neighbours: at zoom 8,
// pixel (1,0) is hit at (12,4). sendEvent delivers the event before it returns, so a caller can
// check the result right after the click.
void click(PixelZoomView* view, QPoint pixel, Qt::MouseButton button)
{
    const int z = view->zoom();
    const QPointF at(pixel.x() * z + z / 2.0, pixel.y() * z + z / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, view->canvas()->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(view->canvas(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->canvas()->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->canvas(), &release);
}

class GlyphEditorPixels : public SimbolEditorWindowTest {};

TEST_F(GlyphEditorPixels, TheZoomOpensBesideThePreviewAndFollowsIt)
{
    openOn(1, [&](GlyphEditorDialog& dlg) {
        EXPECT_EQ(dlg.size(), QSize(274, 270)); // closed at first: the dialog as designed
        EXPECT_FALSE(dlg.zoomView->isVisible());
        dlg.zoomButton->click();
        EXPECT_TRUE(dlg.zoomView->isVisible());
        EXPECT_EQ(dlg.height(), 270);
        EXPECT_GT(dlg.width(), 274);
        EXPECT_TRUE(dlg.rect().contains(dlg.zoomView->geometry()));
        EXPECT_GE(dlg.zoomView->zoom(), kMinimumZoom);
        EXPECT_EQ(dlg.zoomView->picture(), dlg.GetPicture());

        // A drawing replaces what the zoom shows.
        dlg.edSimbol->setText(QStringLiteral("W"));
        EXPECT_EQ(dlg.zoomView->picture(), dlg.GetPicture());

        dlg.zoomButton->click();
        EXPECT_FALSE(dlg.zoomView->isVisible());
        EXPECT_EQ(dlg.size(), QSize(274, 270));
    });
}

TEST_F(GlyphEditorPixels, PixelsEditThePreviewWhichApplyStoresAndRestoreBringsBack)
{
    const QImage before = storedPicture(1);
    ASSERT_NE(before.pixel(1, 0), kInk); // the pattern leaves (1,0) background
    ASSERT_EQ(before.pixel(0, 0), kInk);
    openOn(1, [&](GlyphEditorDialog& dlg) {
        dlg.zoomButton->click();
        click(dlg.zoomView, {1, 0}, Qt::LeftButton);
        click(dlg.zoomView, {0, 0}, Qt::RightButton);
        EXPECT_EQ(dlg.GetPicture().pixel(1, 0), kInk);
        EXPECT_EQ(dlg.GetPicture().pixel(0, 0), kBackground);
        EXPECT_EQ(dlg.previewHeight(), kRowHeight);
        EXPECT_EQ(dlg.previewImage->pixmap().toImage().pixel(1, 0), kInk); // the preview shows it at once
        EXPECT_FALSE(window->fontSession.UnsavedChanges);                  // nothing stored yet

        dlg.restoreButton->click(); // "Восстановить"
        EXPECT_EQ(dlg.GetPicture().pixel(1, 0), before.pixel(1, 0));
        EXPECT_EQ(dlg.zoomView->picture().pixel(0, 0), kInk);

        // Restore has made (1,0) background again, so this click gives Apply a real change to
        // store. The erasing of (0,0) is not repeated, which is why that pixel is still ink in the
        // stored picture below.
        click(dlg.zoomView, {1, 0}, Qt::LeftButton);
        dlg.applyButton->click(); // "Применить"
        EXPECT_TRUE(window->fontSession.UnsavedChanges);
    });
    EXPECT_EQ(storedPicture(1).pixel(1, 0), kInk);
    EXPECT_EQ(storedPicture(1).pixel(0, 0), kInk);

    // The stored edit is one step of the font editor's history.
    ASSERT_TRUE(ui(window).undoButton->isEnabled());
    ui(window).undoButton->click();
    EXPECT_EQ(storedPicture(1), before);
}

} // namespace
