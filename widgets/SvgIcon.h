#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

namespace orvane {

// The pictures of the buttons are SVG files in the controls' resource
// (widgets/icons), drawn in one colour: their "currentColor" is painted in
// `ink`, so that they follow the palette. `name` is the file's name without
// ".svg". A missing or broken file gives a null pixmap.
QPixmap svgPixmap(const QString& name, QSize size, const QColor& ink);
// The same in the text colour of `widget`'s palette, as a button icon.
QIcon svgIcon(const QString& name, int side, const QWidget* widget);

} // namespace orvane
