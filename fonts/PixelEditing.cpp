/*
 * Does the geometry and painting behind a zoomed pixel view. The functions keep no state but share
 * one layout: picture pixel x starts at view column x * zoom with a grid line, followed by zoom -
 * 1 columns of colour. zoomToFit, zoomedSize, pixelUnder and zoomedWithGrid all rely on it and
 * must change together.
 */
#include "fonts/PixelEditing.h"

#include "fonts/StoredPicture.h"

#include <algorithm>
#include <cstdlib>

namespace orvane {

int zoomToFit(QSize picture, QSize area, int minimum, int maximum)
{
    if (picture.isEmpty())
        return minimum;
    // w x zoom + 1 <= area width, the same for the height.
    const int byWidth = (area.width() - 1) / picture.width();
    // The 1 taken off is the closing grid line: 16 pixels in an area of 200 give 199 / 16 = 12,
    // and 12 * 16 + 1 = 193 fits.
    const int byHeight = (area.height() - 1) / picture.height();
    // std::clamp needs its bounds in order, hence the inner max; a minimum above the maximum wins.
    return std::clamp(std::min(byWidth, byHeight), minimum, std::max(minimum, maximum));
}

QSize zoomedSize(QSize picture, int zoom)
{
    if (picture.isEmpty() || zoom <= 0)
        return QSize(0, 0);
    return QSize(picture.width() * zoom + 1, picture.height() * zoom + 1);
}

std::optional<QPoint> pixelUnder(QPoint point, QSize picture, int zoom)
{
    // Negative points are refused before dividing, since -3 / 8 truncates to 0 and would hit the
    // first pixel.
    if (zoom <= 0 || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const QPoint pixel(point.x() / zoom, point.y() / zoom);
    if (pixel.x() >= picture.width() || pixel.y() >= picture.height())
        return std::nullopt;
    return pixel;
}

std::vector<QPoint> pixelsOnLine(QPoint from, QPoint to)
{
    // Bresenham's line, all octants.
    std::vector<QPoint> points;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        points.emplace_back(x, y);
        if (x == to.x() && y == to.y())
            break;
        // Both tests use the error from before this step, and when both hold the step is diagonal.
        // From (0, 0) to (3, 1) the points are (0, 0), (1, 0), (2, 1), (3, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return points;
}

bool paintPixel(QImage& picture, QPoint pixel, bool ink)
{
    if (!picture.rect().contains(pixel))
        return false;
    // Done before the comparison, so the format may change even when the result is false.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb colour = ink ? kInk : kBackground;
    if (picture.pixel(pixel) == colour)
        return false;
    picture.setPixel(pixel, colour);
    return true;
}

QImage zoomedWithGrid(const QImage& picture, int zoom)
{
    const QSize size = zoomedSize(picture.size(), zoom);
    if (size.isEmpty())
        return QImage();
    QImage out(size, QImage::Format_RGB32);
    out.fill(kZoomGrid);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y) | 0xFF000000u;
            for (int yy = 1; yy < zoom; ++yy) {
                auto* line = reinterpret_cast<QRgb*>(out.scanLine(y * zoom + yy));
                // At zoom 8, pixel x = 2 fills columns 17 to 23 and leaves column 16 as grid.
                std::fill(line + x * zoom + 1, line + (x + 1) * zoom, colour);
            }
        }
    }
    return out;
}

} // namespace orvane
