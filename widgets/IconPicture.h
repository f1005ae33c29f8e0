#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// How a button's picture becomes pixels. Where Qt SVG is at hand the SVG file
// of the resource is drawn (IconPicture_svg.cpp); where it is not (the Windows
// build), the same file was drawn at build time by the host's Qt SVG into a
// coverage mask, which is scaled and filled with the ink (IconPicture_mask.cpp).
namespace orvane {

// The picture `name` at `size` in `ink` on transparent; null when there is none.
QImage drawIconPicture(const QString& name, QSize size, const QColor& ink);

} // namespace orvane
