#include "fonts/GlyphRendering.h"

#include "base/CodePage.h"
#include "base/FileAccess.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// Pictures are drawn on a QImage, so they are measured on one too: a font sized
// in points then measures with the same resolution as it draws.
const QImage& measuringDevice()
{
    static const QImage probe(1, 1, QImage::Format_RGB32);
    return probe;
}

std::int32_t clampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

QString simbolCharacterText(std::uint8_t simbol)
{
    // Control codes (0x01-0x1F, 0x7F, and the undefined 0x98, which decodes to
    // the C1 control U+0098) have no picture of their own: fonts draw them as
    // boxes, which have no place in a phone's font.
    const QChar c = desktopCharOf(simbol);
    if (c.category() == QChar::Other_Control || c == QChar(QChar::ReplacementCharacter))
        return QString();
    return QString(c);
}

QFont drawingFont(const QFont& renderFont)
{
    QFont f = renderFont;
    if (!(f.styleStrategy() & QFont::PreferAntialias))
        f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    return f;
}

std::int32_t renderedWidth(std::uint8_t simbol, const RenderOptions& options)
{
    if (options.simbolFixed && options.simbolWidth != 0)
        return std::max<std::int32_t>(0, options.simbolWidth);
    const QFontMetrics metrics(drawingFont(options.font), &measuringDevice());
    const QString text = simbolCharacterText(simbol);
    const std::int64_t advance = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    // The gaps have no limits: a sum below 0 must not reach the picture, it
    // gives an empty one instead.
    return std::max<std::int32_t>(
        0, clampToInt32(advance + std::int64_t(options.gaps.Left) + std::int64_t(options.gaps.Right)));
}

void RenderSimbol(QImage& bitmap, std::int32_t height, std::uint8_t simbol, const RenderOptions& options)
{
    const std::int32_t width = renderedWidth(simbol, options);
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    bitmap = QImage(width, height, QImage::Format_RGB32);
    if (bitmap.isNull())
        return; // too large to allocate: stays empty
    bitmap.fill(kBackground);

    const QString text = simbolCharacterText(simbol);
    if (text.isEmpty())
        return;
    const QFont font = drawingFont(options.font);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing, bool(font.styleStrategy() & QFont::PreferAntialias));
    painter.setFont(font);
    painter.setPen(options.colour);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QColor(kBackground));
    painter.setClipRect(bitmap.rect());
    // drawText takes the baseline: the cell's top edge lies `ascent` above it.
    const int baseline = clampToInt32(std::int64_t(options.gaps.Top) + painter.fontMetrics().ascent());
    painter.drawText(QPoint(options.gaps.Left, baseline), text);
}

std::int32_t StoreSimbol(CharacterList& list, std::int32_t code, const QImage& picture, bool simbolFixed)
{
    return StoreSimbol(list, code, picture, simbolFixed, picture.isNull() ? 0 : picture.width());
}

namespace {

// Posts a stored picture into a row.
void postStored(CharacterList& list, int at, const QByteArray& stored, bool simbolFixed, std::int32_t width)
{
    list.editRow(at, [&](CharRecord& row) {
        row.Data = stored;
        // The new picture replaces the glyph as read, also when it is empty.
        row.Glyph.clear();
        row.GlyphWidth = 0;
        if (!simbolFixed)
            row.CharWidth = width;
    });
}

} // namespace

std::int32_t StoreSimbol(CharacterList& list, std::int32_t code, const QImage& picture, bool simbolFixed,
                         std::int32_t width)
{
    const int row = list.isOpen() ? list.rowOf(code) : -1;
    if (row < 0)
        return kSimbolMissing;
    postStored(list, row, pictureToStored(picture), simbolFixed, picture.isNull() ? width : picture.width());
    return kSimbolStored;
}

std::int32_t StoreStoredSimbol(CharacterList& list, std::int32_t code, const QByteArray& stored, bool simbolFixed,
                               std::int32_t width)
{
    const int row = list.isOpen() ? list.rowOf(code) : -1;
    if (row < 0)
        return kSimbolMissing;
    postStored(list, row, stored, simbolFixed, width);
    return kSimbolStored;
}

ImportedPicture fitPicture(const QImage& loaded, std::int32_t simbolHeight, bool simbolFixed, std::int32_t simbolWidth)
{
    ImportedPicture result;
    if (loaded.isNull()) {
        result.outcome = ImportedPicture::Outcome::Unreadable;
        return result;
    }
    if (loaded.height() > simbolHeight) {
        result.outcome = ImportedPicture::Outcome::TooHigh;
        return result;
    }
    QImage picture;
    if (loaded.hasAlphaChannel()) {
        // A transparent pixel has no colour of its own; premultiplied it would
        // come out black, that is ink. Lay the picture over the background.
        picture = QImage(loaded.size(), QImage::Format_RGB32);
        picture.fill(kBackground);
        QPainter painter(&picture);
        painter.drawImage(0, 0, loaded);
    } else {
        picture = loaded.convertToFormat(QImage::Format_RGB32);
    }
    if (simbolFixed && simbolWidth > 0 && picture.width() > simbolWidth)
        picture = picture.copy(0, 0, simbolWidth, picture.height());
    result.outcome = ImportedPicture::Outcome::Loaded;
    result.picture = picture;
    return result;
}

namespace {

constexpr std::int64_t kLargestPictureFile = std::int64_t{64} << 20;

} // namespace

ImportedPicture importPicture(const QString& path, std::int32_t simbolHeight, bool simbolFixed,
                              std::int32_t simbolWidth)
{
    ImportedPicture result;
    // Read as a regular file first: a FIFO or device named in the dialog is
    // refused instead of blocking the window. Pictures of the sizes a glyph
    // takes are far below the limit.
    WholeFile file = readRegularFile(path, kLargestPictureFile);
    if (!file.ok)
        return result;
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "png")
        return result; // missing, unreadable, or a picture of another kind
    // The header gives the size: a picture too high is refused before it is decoded.
    const QSize announced = reader.size();
    if (announced.isValid() && announced.height() > simbolHeight) {
        result.outcome = ImportedPicture::Outcome::TooHigh;
        return result;
    }
    QImage loaded;
    if (!reader.read(&loaded))
        return result; // a damaged file
    return fitPicture(loaded, simbolHeight, simbolFixed, simbolWidth);
}

} // namespace orvane
