#include "widgets/SvgIcon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace orvane {

QPixmap svgPixmap(const QString& name, QSize size, const QColor& ink)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (size.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", ink.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon svgIcon(const QString& name, int side, const QWidget* widget)
{
    const QColor ink = widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
    const QPixmap pixmap = svgPixmap(name, QSize(side, side), ink);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace orvane
