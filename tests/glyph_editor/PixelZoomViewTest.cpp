/*
 * Drives the zoom view alone, without a dialog, by sending mouse events straight to its canvas.
 * Each step is judged twice: by the pixels of the view's picture and by the number of
 * pictureEdited signals, which must grow only when something was painted.
 */
#include "glyph_editor/PixelZoomView.h"

#include "fonts/PixelEditing.h"
#include "fonts/StoredPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// `held` is the button state after the event, as Qt reports it: a press includes its own button, a
// release no longer does. A move has no causing button, so `held` alone makes it a drag.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST(PixelZoomView, LeftPaintsInkRightPaintsBackgroundAndADragLeavesNoGaps)
{
    PixelZoomView view;
    view.resize(200, 258);
    QImage picture(10, 16, QImage::Format_RGB32);
    picture.fill(kBackground);
    view.setPicture(picture);
    ASSERT_GE(view.zoom(), kMinimumZoom);
    const int z = view.zoom();
    QSignalSpy edited(&view, &PixelZoomView::pictureEdited);
    const auto centre = [z](int x, int y) { return QPoint(x * z + z / 2, y * z + z / 2); };

    // A left drag from (1,1) to (7,4) in one move.
    sendMouse(view.canvas(), QEvent::MouseButtonPress, centre(1, 1), Qt::LeftButton, Qt::LeftButton);
    sendMouse(view.canvas(), QEvent::MouseMove, centre(7, 4), Qt::NoButton, Qt::LeftButton);
    sendMouse(view.canvas(), QEvent::MouseButtonRelease, centre(7, 4), Qt::LeftButton, Qt::NoButton);
    for (const QPoint& p : pixelsOnLine({1, 1}, {7, 4}))
        EXPECT_EQ(view.picture().pixel(p), kInk) << p.x() << "," << p.y();
    EXPECT_EQ(view.picture().pixel(0, 0), kBackground);
    // Press, move and release together make two edits, not three. It is an ASSERT because last()
    // on an empty list is not allowed.
    ASSERT_EQ(edited.count(), 2);
    EXPECT_EQ(edited.last().at(0).value<QImage>(), view.picture());

    // The right button takes a pixel of the line back to background.
    const QPoint inked = pixelsOnLine({1, 1}, {7, 4})[3];
    sendMouse(view.canvas(), QEvent::MouseButtonPress, centre(inked.x(), inked.y()), Qt::RightButton, Qt::RightButton);
    sendMouse(view.canvas(), QEvent::MouseButtonRelease, centre(inked.x(), inked.y()), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(view.picture().pixel(inked), kBackground);
    EXPECT_EQ(edited.count(), 3);

    // Moving without a button, or clicking beside the picture, changes nothing.
    sendMouse(view.canvas(), QEvent::MouseMove, centre(9, 15), Qt::NoButton, Qt::NoButton);
    // The picture is 10 pixels wide, so x = 10 * z is the first canvas column past it.
    sendMouse(view.canvas(), QEvent::MouseButtonPress, QPoint(10 * z + 3, 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(view.picture().pixel(9, 15), kBackground);
}

} // namespace
