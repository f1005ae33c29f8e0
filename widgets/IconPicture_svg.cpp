/*
 * Draws an SVG resource in the ink by putting the ink's name in place of "currentColor" before the
 * SVG is parsed.
 */
#include "widgets/IconPicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace orvane {

QImage drawIconPicture(const QString& name, QSize size, const QColor& ink)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are undefined; what the drawing leaves uncovered must be transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace orvane
