#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QLabel>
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

// The picture as `button`'s icon (or `label`'s pixmap), drawn anew in the
// widget's text colour whenever its palette changes (a theme switched while
// the window is open), so that a dark palette gets light pictures.
void setSvgIcon(QAbstractButton* button, const QString& name, int side);
void setSvgPixmap(QLabel* label, const QString& name, QSize size);

} // namespace orvane
