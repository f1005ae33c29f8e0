#pragma once

#include "survey/ImageMap.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <vector>

// The picture of an image map: the image as rows of a fixed width, each pixel
// standing for the same number of bytes, with the ranges drawn over it in the
// colour of their kind and numbered, and a legend of the numbered ranges beside
// it. Ranges are never thinner than two pixels, so a 20-byte header shows even
// in an image of megabytes. Drawing text needs a QGuiApplication.
namespace orvane {

inline constexpr int kMapStripWidth = 1024; // pixels of image bytes per row
inline constexpr int kMapMaxRows = 32;
inline constexpr std::size_t kMapMaxLegend = 400;

QRgb rangeKindColour(RangeKind kind);

struct MapPicture {
    QImage image;
    std::uint64_t bytesPerPixel = 1;
    std::uint64_t bytesPerRow = 0;
    // Where each range of the map was drawn: one or more boxes (a range can run
    // over several rows), and its line of the legend.
    std::vector<std::vector<QRect>> boxes;
    std::vector<QRect> legend;

    // The range at `point`, the shortest when several are drawn there; -1 for none.
    int rangeAt(QPoint point) const;
};

MapPicture drawImageMap(const ImageMap& map);

// The PNG file of drawImageMap(map).image (see survey/PictureFile.h), drawn a
// band of rows at a time.
QByteArray imageMapPng(const ImageMap& map);

// Every character the picture of `map` may draw (the image's name, the
// ranges' labels, the fixed words): for a check that a font has them all.
QString imageMapPictureText(const ImageMap& map);

} // namespace orvane
