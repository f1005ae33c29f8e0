#include "fonts/PixelEditing.h"

#include "fonts/StoredPicture.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvane;

namespace {

TEST(PixelEditing, ZoomIsTheLargestThatFitsButNeverBelowEight)
{
    struct Case {
        QSize picture, area;
        int zoom;
    };
    const Case cases[] = {
        {{16, 16}, {200, 258}, 12}, // (200 - 1) / 16
        {{10, 16}, {200, 258}, 16}, // the height decides
        {{40, 16}, {200, 258}, 8},  // too wide even at 8: the view scrolls
        {{3, 8}, {200, 258}, 24},   // a tiny glyph stops at the largest zoom
        {{0, 16}, {200, 258}, 8},   // nothing to show
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomToFit(c.picture, c.area), c.zoom) << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(zoomedSize({5, 8}, 10), QSize(51, 81));
}

TEST(PixelEditing, APointFallsOnThePixelOfItsCell)
{
    struct Case {
        QPoint point;
        std::optional<QPoint> pixel;
    };
    const QSize picture(5, 8);
    const Case cases[] = {
        {{0, 0}, QPoint(0, 0)},   {{7, 7}, QPoint(0, 0)},   {{8, 0}, QPoint(1, 0)},  {{39, 63}, QPoint(4, 7)},
        {{40, 10}, std::nullopt}, {{10, 64}, std::nullopt}, {{-1, 3}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelUnder(c.point, picture, 8), c.pixel) << c.point.x() << "," << c.point.y();
}

TEST(PixelEditing, ALineHasNoGapsAndEndsWhereItShould)
{
    // Against what any line must be: from one end to the other in steps of one
    // pixel (sideways, up or down, or diagonal), as many pixels as its longer side.
    for (int x0 = -3; x0 <= 3; ++x0)
        for (int y0 = -3; y0 <= 3; ++y0)
            for (int x1 = -6; x1 <= 6; ++x1)
                for (int y1 = -6; y1 <= 6; ++y1) {
                    const QPoint a(x0, y0), b(x1, y1);
                    const std::vector<QPoint> line = pixelsOnLine(a, b);
                    ASSERT_FALSE(line.empty());
                    EXPECT_EQ(line.front(), a);
                    EXPECT_EQ(line.back(), b);
                    const int longer = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
                    ASSERT_EQ(static_cast<int>(line.size()), longer + 1);
                    for (std::size_t i = 1; i < line.size(); ++i) {
                        const QPoint step = line[i] - line[i - 1];
                        EXPECT_LE(std::abs(step.x()), 1);
                        EXPECT_LE(std::abs(step.y()), 1);
                    }
                }
}

TEST(PixelEditing, PaintingSetsInkOrBackgroundInAnyPictureFormat)
{
    // A stored picture may come back as a 1-bit picture; painting makes it RGB32.
    QImage start(4, 3, QImage::Format_RGB32);
    start.fill(kBackground);
    QImage picture = pictureFromStored(pictureToStored(start.convertToFormat(QImage::Format_Mono)));
    ASSERT_FALSE(picture.isNull());

    EXPECT_TRUE(paintPixel(picture, {1, 2}, true));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.pixel(1, 2), kInk);
    EXPECT_FALSE(paintPixel(picture, {1, 2}, true)); // already ink
    EXPECT_FALSE(paintPixel(picture, {4, 0}, true)); // outside
    EXPECT_TRUE(paintPixel(picture, {1, 2}, false));
    EXPECT_EQ(picture.pixel(1, 2), kBackground);
    // A pixel of another colour (drawn smoothed) becomes background too.
    picture.setPixel(0, 0, qRgb(120, 0, 120));
    EXPECT_TRUE(paintPixel(picture, {0, 0}, false));
    EXPECT_EQ(picture.pixel(0, 0), kBackground);
}

TEST(PixelEditing, TheZoomedPictureShowsEveryPixelInsideItsGridCell)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(kBackground);
    picture.setPixel(2, 1, kInk);
    const QImage z = zoomedWithGrid(picture, 8);
    ASSERT_EQ(z.size(), QSize(25, 17));
    EXPECT_EQ(z.pixel(0, 5), kZoomGrid);
    EXPECT_EQ(z.pixel(8, 5), kZoomGrid);
    EXPECT_EQ(z.pixel(24, 16), kZoomGrid);
    EXPECT_EQ(z.pixel(1, 1), kBackground);
    EXPECT_EQ(z.pixel(7, 7), kBackground);
    EXPECT_EQ(z.pixel(17, 9), kInk);
    EXPECT_EQ(z.pixel(23, 15), kInk);
    EXPECT_EQ(z.pixel(15, 15), kBackground);
}

} // namespace
