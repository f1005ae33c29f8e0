#include "survey/MapPicture.h"

#include "survey/PictureFile.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace orvane {

namespace {

constexpr int kMargin = 8;
constexpr int kTitleHeight = 22;
constexpr int kGutter = 76; // row start offsets
constexpr int kLabelHeight = 13;
constexpr int kBarHeight = 14;
constexpr int kRowPitch = kLabelHeight + kBarHeight + 5;
constexpr int kLegendGap = 20;
constexpr int kLegendWidth = 470;
constexpr int kLegendLine = 15;
constexpr QRgb kImageBytes = 0xFFE6E6E6u;
constexpr QRgb kPastImage = 0xFFFFFFFFu;
constexpr QRgb kFlagged = 0xFFD00000u;

QString hexOf(std::uint64_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// The report in the UI's language: the windows show the Russian, the tool
// (under its English translator) the words it has always printed.
QString tx(const char* source) { return QCoreApplication::translate("orvane::MapPicture", source); }

// The hinting is named rather than left to the system's font settings, so
// that the labels are the same pixels wherever the font is the same.
QFont labelFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

const char* const kTitle = QT_TRANSLATE_NOOP("orvane::MapPicture", "%1 — %2 байт, %3 байт на точку, %4 на строку");
const char* const kLegendTitle = QT_TRANSLATE_NOOP("orvane::MapPicture", "диапазонов: %1, отметок: %2");
const char* const kPastEnd = QT_TRANSLATE_NOOP("orvane::MapPicture", "  за концом");
const char* const kOverlaps = QT_TRANSLATE_NOOP("orvane::MapPicture", "  пересекается");
const char* const kMore = QT_TRANSLATE_NOOP("orvane::MapPicture", "... и ещё %1");

} // namespace

QRgb rangeKindColour(RangeKind kind)
{
    switch (kind) {
    case RangeKind::Directory: return 0xFF707070u;
    case RangeKind::Header: return 0xFFE08000u;
    case RangeKind::CharTable: return 0xFF2F6FD8u;
    case RangeKind::GlyphBlock: return 0xFF2FA050u;
    case RangeKind::StringArea: return 0xFF9040C0u;
    }
    return 0xFF000000u;
}

int MapPicture::rangeAt(QPoint point) const
{
    int best = -1;
    int bestWidth = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        bool hit = i < legend.size() && legend[i].contains(point);
        int width = hit ? 0 : INT32_MAX;
        for (const QRect& r : boxes[i]) {
            if (r.contains(point)) {
                hit = true;
                width = std::min(width, r.width());
            }
        }
        if (hit && (best < 0 || width < bestWidth)) {
            best = static_cast<int>(i);
            bestWidth = width;
        }
    }
    return best;
}

namespace {

// The picture's size and where its parts lie, also noted in `pic`: the bytes
// a pixel and a row stand for.
struct MapLayout {
    int rows = 0;
    std::size_t legendCount = 0;
    int width = 0;
    int height = 0;
    int stripLeft = 0;
    int legendLeft = 0;
    int top = 0;
};

MapLayout layOut(const ImageMap& map, MapPicture& pic)
{
    MapLayout l;
    // The picture covers the image and every range, also those past its end.
    std::uint64_t span = static_cast<std::uint64_t>(std::max<std::int64_t>(map.size, 1));
    for (const MapRange& r : map.ranges)
        span = std::max(span, r.end());
    pic.bytesPerPixel = 1;
    while (pic.bytesPerPixel * kMapStripWidth * kMapMaxRows < span)
        pic.bytesPerPixel *= 2;
    pic.bytesPerRow = pic.bytesPerPixel * kMapStripWidth;
    l.rows = static_cast<int>((span + pic.bytesPerRow - 1) / pic.bytesPerRow);

    l.legendCount = std::min(map.ranges.size(), kMapMaxLegend);
    const int legendLines = static_cast<int>(l.legendCount) + 2;
    const int stripHeight = l.rows * kRowPitch;
    l.height = kMargin * 2 + kTitleHeight + std::max(stripHeight, legendLines * kLegendLine);
    l.stripLeft = kMargin + kGutter;
    l.legendLeft = l.stripLeft + kMapStripWidth + kLegendGap;
    l.width = l.legendLeft + kLegendWidth + kMargin;
    l.top = kMargin + kTitleHeight;
    return l;
}

// Paints the picture onto `p`, in the picture's coordinates, and notes in
// `pic` where each range went. Only what reaches into the rows from `bandTop`
// to `bandBottom` is drawn, every part in the same order as for the whole
// picture, so that a band has the very pixels of the same rows of the whole.
// What is left out is judged with a margin: a text from 16 pixels above its
// base line to 6 below, a rectangle 2 pixels around.
void paintImageMap(QPainter& p, const ImageMap& map, const MapLayout& l, MapPicture& pic, int bandTop, int bandBottom)
{
    const auto reaches = [&](int from, int to) { return to > bandTop && from < bandBottom; };
    const auto textReaches = [&](int baseLine) { return reaches(baseLine - 16, baseLine + 6); };
    const QFont font = labelFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    p.setPen(QColor(0x20, 0x20, 0x20));
    QFont title = font;
    title.setPixelSize(13);
    title.setBold(true);
    p.setFont(title);
    if (textReaches(kMargin + 15))
        p.drawText(kMargin, kMargin + 15,
                   tx(kTitle).arg(map.path).arg(map.size).arg(pic.bytesPerPixel).arg(hexOf(pic.bytesPerRow)));
    p.setFont(font);
    const int top = l.top;
    const int stripLeft = l.stripLeft;
    const auto imageSize = static_cast<std::uint64_t>(std::max<std::int64_t>(map.size, 0));

    // The rows: image bytes grey, anything after the end white with a frame.
    for (int row = 0; row < l.rows; ++row) {
        const int y = top + row * kRowPitch + kLabelHeight;
        if (!reaches(y - 4, y + kBarHeight + 4))
            continue;
        const std::uint64_t rowStart = std::uint64_t(row) * pic.bytesPerRow;
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.drawText(QRect(kMargin, y, kGutter - 6, kBarHeight), Qt::AlignRight | Qt::AlignVCenter, hexOf(rowStart));
        const std::uint64_t inImage = imageSize > rowStart ? std::min(imageSize - rowStart, pic.bytesPerRow) : 0;
        const int imagePixels = static_cast<int>((inImage + pic.bytesPerPixel - 1) / pic.bytesPerPixel);
        p.fillRect(stripLeft, y, imagePixels, kBarHeight, QColor::fromRgb(kImageBytes));
        if (imagePixels < kMapStripWidth) {
            p.fillRect(stripLeft + imagePixels, y, kMapStripWidth - imagePixels, kBarHeight,
                       QColor::fromRgb(kPastImage));
            p.setPen(QColor(0xB0, 0xB0, 0xB0));
            p.drawRect(stripLeft + imagePixels, y, kMapStripWidth - imagePixels - 1, kBarHeight - 1);
        }
    }

    // The ranges, longest first so that short ones stay on top; every row
    // remembers where its last label ended so that labels never overprint.
    pic.boxes.assign(map.ranges.size(), {});
    std::vector<std::size_t> order(map.ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return map.ranges[a].length > map.ranges[b].length; });
    for (std::size_t i : order) {
        const MapRange& r = map.ranges[i];
        std::uint64_t at = r.offset;
        const std::uint64_t end = std::max(r.end(), r.offset + 1);
        while (at < end) {
            const std::uint64_t row = at / pic.bytesPerRow;
            if (row >= static_cast<std::uint64_t>(l.rows))
                break;
            const std::uint64_t rowEnd = std::min(end, (row + 1) * pic.bytesPerRow);
            const int x0 = static_cast<int>((at - row * pic.bytesPerRow) / pic.bytesPerPixel);
            int x1 = static_cast<int>((rowEnd - row * pic.bytesPerRow + pic.bytesPerPixel - 1) / pic.bytesPerPixel);
            x1 = std::min(std::max(x1, x0 + 2), kMapStripWidth);
            const int y = top + static_cast<int>(row) * kRowPitch + kLabelHeight;
            const QRect box(stripLeft + x0, y, std::max(x1 - x0, 2), kBarHeight);
            if (reaches(box.top() - 2, box.bottom() + 3)) {
                p.fillRect(box, QColor::fromRgb(rangeKindColour(r.kind)));
                if (r.pastEnd || r.overlaps) {
                    p.setPen(QPen(QColor::fromRgb(kFlagged), 2));
                    p.drawRect(box.adjusted(1, 1, -1, -1));
                }
            }
            pic.boxes[i].push_back(box);
            at = rowEnd;
        }
    }
    // Numbers above the boxes, in range order, each where it still fits.
    std::vector<int> labelEnd(static_cast<std::size_t>(l.rows), stripLeft - 1);
    for (std::size_t i = 0; i < map.ranges.size(); ++i) {
        if (pic.boxes[i].empty())
            continue;
        const QRect& box = pic.boxes[i].front();
        const int row = (box.top() - top) / kRowPitch;
        int& used = labelEnd[static_cast<std::size_t>(row)];
        const QString number = QString::number(i);
        const int w = fm.horizontalAdvance(number);
        const int x = std::max(box.left(), used + 3);
        if (x + w > stripLeft + kMapStripWidth)
            continue;
        // A row out of the band places its labels all the same, unseen.
        if (textReaches(box.top() - 3)) {
            p.setPen(QColor::fromRgb(map.ranges[i].pastEnd || map.ranges[i].overlaps
                                         ? kFlagged
                                         : rangeKindColour(map.ranges[i].kind))
                         .darker(140));
            p.drawText(x, box.top() - 3, number);
        }
        used = x + w;
    }

    // The legend: one line per range with its number, colour and place.
    pic.legend.assign(map.ranges.size(), QRect());
    int y = top;
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setFont(title);
    if (textReaches(y + 11))
        p.drawText(l.legendLeft, y + 11, tx(kLegendTitle).arg(map.ranges.size()).arg(map.flagCount));
    p.setFont(font);
    y += kLegendLine + 4;
    for (std::size_t i = 0; i < l.legendCount; ++i) {
        const MapRange& r = map.ranges[i];
        const QRect line(l.legendLeft, y, kLegendWidth, kLegendLine);
        pic.legend[i] = line;
        if (textReaches(y + 11)) {
            p.fillRect(l.legendLeft, y + 2, 14, 10, QColor::fromRgb(rangeKindColour(r.kind)));
            p.setPen(r.pastEnd || r.overlaps ? QColor::fromRgb(kFlagged) : QColor(0x20, 0x20, 0x20));
            QString text =
                QStringLiteral("%1  %2  %3 +%4").arg(i).arg(rangeLabelText(r), hexOf(r.offset)).arg(r.length);
            if (r.pastEnd)
                text += tx(kPastEnd);
            if (r.overlaps)
                text += tx(kOverlaps);
            p.drawText(l.legendLeft + 20, y + 11, fm.elidedText(text, Qt::ElideRight, kLegendWidth - 20));
        }
        y += kLegendLine;
    }
    if (l.legendCount < map.ranges.size() && textReaches(y + 11)) {
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawText(l.legendLeft + 20, y + 11, tx(kMore).arg(map.ranges.size() - l.legendCount));
    }
}

} // namespace

MapPicture drawImageMap(const ImageMap& map)
{
    MapPicture pic;
    const MapLayout l = layOut(map, pic);
    pic.image = QImage(l.width, l.height, QImage::Format_RGB32);
    pic.image.fill(0xFFFFFFFFu);
    QPainter p(&pic.image);
    paintImageMap(p, map, l, pic, 0, l.height);
    return pic;
}

QByteArray imageMapPng(const ImageMap& map)
{
    // Drawn a band of rows at a time into one of a few small pictures, which
    // the bands paint over again in turn: far less memory to touch than the
    // whole picture. Two threads draw the bands, one the even and one the odd,
    // and a third makes each drawn band PNG, in the bands' order, while the
    // next ones are drawn: a band has the very pixels of the same rows of the
    // whole picture whichever thread draws it, and the rows reach the encoder
    // in their order, so the file is the same bytes as made on one thread.
    // With a few bands in hand no thread waits for another to wake at each
    // band.
    constexpr int kBandRows = 64;
    constexpr int kPictures = 6;
    constexpr int kDrawers = 2;
    MapPicture pic;
    const MapLayout l = layOut(map, pic);
    PngRows png(l.width, l.height);
    const int bandHeight = std::min(kBandRows, l.height);
    QImage bands[kPictures];
    for (QImage& picture : bands)
        picture = QImage(l.width, bandHeight, QImage::Format_RGB32);
    const int bandCount = l.height > 0 ? (l.height + kBandRows - 1) / kBandRows : 0;
    const auto rowsOf = [&](int band) { return std::min(kBandRows, l.height - band * kBandRows); };
    // Each drawer notes where the ranges went in a picture record of its own.
    const auto draw = [&](int band, MapPicture& noted) {
        QImage& picture = bands[band % kPictures];
        picture.fill(0xFFFFFFFFu);
        QPainter p(&picture);
        p.translate(0, -band * kBandRows);
        paintImageMap(p, map, l, noted, band * kBandRows, band * kBandRows + rowsOf(band));
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> drawn(static_cast<std::size_t>(bandCount), 0);
    int encoded = 0; // bands given to the encoder, in order
    bool stop = false;
    std::exception_ptr failure;
    const auto fail = [&] {
        const std::lock_guard lock(mutex);
        if (!failure)
            failure = std::current_exception();
        stop = true;
        changed.notify_all();
    };
    const auto drawEvery = [&](int first, int step, MapPicture& noted) {
        for (int band = first; band < bandCount; band += step) {
            {
                // A band's picture is free once the band before it in that
                // picture is encoded.
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return encoded > band - kPictures || stop; });
                if (stop)
                    return;
            }
            draw(band, noted);
            {
                const std::lock_guard lock(mutex);
                drawn[static_cast<std::size_t>(band)] = 1;
            }
            changed.notify_all();
        }
    };
    const auto encode = [&] {
        for (int band = 0; band < bandCount; ++band) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return drawn[static_cast<std::size_t>(band)] || stop; });
                if (!drawn[static_cast<std::size_t>(band)])
                    return;
            }
            png.add(bands[band % kPictures], rowsOf(band));
            {
                const std::lock_guard lock(mutex);
                encoded = band + 1;
            }
            changed.notify_all();
        }
    };

    // The encoder and the second drawer run on Qt's shared pool, whose
    // threads outlive the call with their font caches: a later picture in the
    // same process finds them warm.
    QThreadPool* pool = QThreadPool::globalInstance();
    int running = 0; // tasks on the pool still inside this call
    const auto onPool = [&](std::function<void()> work) {
        {
            const std::lock_guard lock(mutex);
            ++running;
        }
        const bool started = pool->tryStart([&, work] {
            try {
                work();
            } catch (...) {
                fail();
            }
            // Told under the lock: once it is released the task touches
            // nothing of this call's.
            const std::lock_guard lock(mutex);
            --running;
            changed.notify_all();
        });
        if (!started) {
            const std::lock_guard lock(mutex);
            --running;
        }
        return started;
    };
    if (!onPool(encode)) {
        // No thread to be had: the bands one after the other here.
        for (int band = 0; band < bandCount; ++band) {
            draw(band, pic);
            png.add(bands[band % kPictures], rowsOf(band));
        }
        return png.finish();
    }
    MapPicture otherNoted = pic;
    const int step = onPool([&] { drawEvery(1, kDrawers, otherNoted); }) ? kDrawers : 1;
    try {
        drawEvery(0, step, pic);
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return encoded == bandCount || stop; });
    } catch (...) {
        fail();
    }
    // Whatever ended the drawing, the tasks stop and are done before the
    // pictures they use go.
    {
        std::unique_lock lock(mutex);
        stop = true;
        changed.notify_all();
        changed.wait(lock, [&] { return running == 0; });
    }
    if (failure)
        std::rethrow_exception(failure);
    return png.finish();
}

QString imageMapPictureText(const ImageMap& map)
{
    QString text = map.path + QStringLiteral("0123456789ABCDEFx+.…");
    for (const char* fixed : {kTitle, kLegendTitle, kPastEnd, kOverlaps, kMore})
        text += tx(fixed);
    for (const MapRange& r : map.ranges)
        text += rangeLabelText(r);
    return text;
}

} // namespace orvane
