/*
 * Draws named pictures in one ink and keeps those on buttons and labels in step with the palette.
 * Each setter hangs a follower on its widget, which draws at once and again on a palette change,
 * reading the text colour afresh every time.
 */
#include "widgets/SvgIcon.h"

#include "widgets/IconPicture.h"

#include <QEvent>
#include <QImage>
#include <QPalette>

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
        // The event is passed on, so the widget still handles its own palette change.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> draw_;
};

} // namespace

QPixmap svgPixmap(const QString& name, QSize size, const QColor& ink)
{
    if (size.isEmpty())
        return {};
    const QImage image = drawIconPicture(name, size, ink);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon svgIcon(const QString& name, int side, const QWidget* widget)
{
    const QPixmap pixmap = svgPixmap(name, QSize(side, side), inkOf(widget));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void setSvgIcon(QAbstractButton* button, const QString& name, int side)
{
    // The follower is the button's child and is deleted with it, so the captured pointer is not
    // used after the button is gone; the name is captured by value.
    new PaletteFollower(button, [button, name, side] { button->setIcon(svgIcon(name, side, button)); });
}

void setSvgPixmap(QLabel* label, const QString& name, QSize size)
{
    new PaletteFollower(label, [label, name, size] { label->setPixmap(svgPixmap(name, size, inkOf(label))); });
}

} // namespace orvane
