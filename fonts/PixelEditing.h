#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <optional>
#include <vector>

// Editing a glyph picture pixel by pixel in a zoomed view: which pixel a point
// of the view falls on, the pixels a drag passes over, and setting one pixel to
// ink or background. No widgets: the view of the glyph editor calls these.
namespace orvane {

inline constexpr int kMinimumZoom = 8;
inline constexpr int kMaximumZoom = 24;
inline constexpr QRgb kZoomGrid = 0xFFA0A0A0u;

// The largest whole zoom from `minimum` to `maximum` at which a picture of
// `picture` pixels, with its grid, fits `area`; `minimum` when even that does
// not fit (the view then scrolls).
int zoomToFit(QSize picture, QSize area, int minimum = kMinimumZoom, int maximum = kMaximumZoom);

// The size of the zoomed view: every pixel a zoom x zoom cell whose left column
// and top row are the grid, and one closing grid line on the right and bottom.
QSize zoomedSize(QSize picture, int zoom);

// The picture pixel under `point` of the zoomed view, or nothing outside it.
std::optional<QPoint> pixelUnder(QPoint point, QSize picture, int zoom);

// The pixels of a straight line from `from` to `to`, both included, with no
// gaps, so that a quick drag paints every pixel it passes over.
std::vector<QPoint> pixelsOnLine(QPoint from, QPoint to);

// Makes `pixel` ink (black) or background (magenta). The picture becomes
// Format_RGB32 if it was not, keeping its colours. False when the pixel lies
// outside the picture or already had that colour.
bool paintPixel(QImage& picture, QPoint pixel, bool ink);

// The zoomed picture with its grid, as the view shows it.
QImage zoomedWithGrid(const QImage& picture, int zoom);

} // namespace orvane
