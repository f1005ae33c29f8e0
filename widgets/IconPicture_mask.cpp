#include "widgets/IconPicture.h"

#include <QPainter>

namespace orvane {

QImage drawIconPicture(const QString& name, QSize size, const QColor& ink)
{
    // The mask is the picture drawn large in black; its alpha is the coverage.
    const QImage mask(QStringLiteral(":/icons/masks/%1.png").arg(name));
    if (mask.isNull())
        return {};
    QImage image = mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(ink.red(), ink.green(), ink.blue()));
    painter.end();
    return image;
}

} // namespace orvane
