/*
 * Shows a picture enlarged with a grid in a scroll area and turns mouse strokes on it into painted
 * pixels. The canvas handles no mouse input itself: the view filters its events, maps positions to
 * pixels, edits its own copy of the picture and emits the result. Drawing and hit-testing share
 * one zoom, refitted when the picture or the view's size changes.
 */
#include "glyph_editor/PixelZoomView.h"

#include "fonts/PixelEditing.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvane {

namespace {

// Holds no state but the view, which owns it through setWidget(); picture and zoom are fetched at
// paint time, so a change needs just an update().
class ZoomCanvas : public QWidget {
public:
    explicit ZoomCanvas(const PixelZoomView* view) : view_(view)
    {
        setMouseTracking(false);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, zoomedWithGrid(view_->picture(), view_->zoom()));
    }

private:
    const PixelZoomView* view_;
};

} // namespace

PixelZoomView::PixelZoomView(QWidget* parent) : QScrollArea(parent)
{
    auto* canvasWidget = new ZoomCanvas(this);
    canvasWidget->setObjectName(QStringLiteral("ZoomCanvas"));
    canvasWidget->installEventFilter(this);
    setWidget(canvasWidget);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setToolTip(tr("Левая кнопка мыши ставит точку, правая стирает"));
    updateZoom();
}

void PixelZoomView::setPicture(const QImage& picture)
{
    picture_ = picture;
    updateZoom();
}

void PixelZoomView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateZoom();
}

void PixelZoomView::updateZoom()
{
    zoom_ = zoomToFit(picture_.size(), viewport()->size());
    const QSize size = zoomedSize(picture_.size(), zoom_);
    widget()->resize(size.isEmpty() ? QSize(1, 1) : size);
    widget()->update();
}

void PixelZoomView::paintAt(QPoint canvasPoint, bool ink, bool continuing)
{
    const std::optional<QPoint> pixel = pixelUnder(canvasPoint, picture_.size(), zoom_);
    // Leaving the picture breaks the stroke, so coming back in does not draw a line across from
    // the old pixel.
    if (!pixel) {
        last_.reset();
        return;
    }
    bool changed = false;
    // Fast drags report positions several pixels apart; the line from the last pixel closes the
    // gaps.
    const std::vector<QPoint> pixels = continuing && last_ ? pixelsOnLine(*last_, *pixel) : std::vector<QPoint>{*pixel};
    // paintPixel stands first in the "or", so an earlier change cannot short-circuit it away.
    for (const QPoint& p : pixels)
        changed = paintPixel(picture_, p, ink) || changed;
    last_ = *pixel;
    if (changed) {
        widget()->update();
        emit pictureEdited(picture_);
    }
}

bool PixelZoomView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget())
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
            paintAt(e->position().toPoint(), e->button() == Qt::LeftButton, false);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() & (Qt::LeftButton | Qt::RightButton)) {
            // With both buttons held, ink wins.
            paintAt(e->position().toPoint(), (e->buttons() & Qt::LeftButton) != 0, true);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: last_.reset(); break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace orvane
