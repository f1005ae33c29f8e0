#include "fonts/StoredPicture.h"

#include <QBuffer>

namespace orvane {

QByteArray pictureToStored(const QImage& picture)
{
    QByteArray out;
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return out; // an empty picture has no bitmap to stream
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return out;
}

QImage pictureFromStored(const QByteArray& stored)
{
    if (stored.isEmpty())
        return QImage();
    QImage img = QImage::fromData(stored, "BMP");
    if (img.isNull())
        return img;
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace orvane
