#include "widgets/SvgIcon.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <functional>

namespace orvane {

namespace {

QColor inkOf(const QWidget* widget)
{
    return widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
}

// Draws a widget's picture again after each change of its palette.
class PaletteFollower : public QObject {
public:
    PaletteFollower(QWidget* widget, std::function<void()> draw) : QObject(widget), draw_(std::move(draw))
    {
        draw_();
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::PaletteChange)
            draw_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> draw_;
};

} // namespace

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
    const QPixmap pixmap = svgPixmap(name, QSize(side, side), inkOf(widget));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void setSvgIcon(QAbstractButton* button, const QString& name, int side)
{
    new PaletteFollower(button, [button, name, side] { button->setIcon(svgIcon(name, side, button)); });
}

void setSvgPixmap(QLabel* label, const QString& name, QSize size)
{
    new PaletteFollower(label, [label, name, size] { label->setPixmap(svgPixmap(name, size, inkOf(label))); });
}

} // namespace orvane
