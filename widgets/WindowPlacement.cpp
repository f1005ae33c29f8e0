/*
 * Sizes and places a window so that it stays on a screen, frame included. Construction settles
 * only the size; the position comes with the first Show event, which centres the window unless a
 * stored place was given before it. stored_ and opened_ carry that choice, so a restore has to
 * come before the first showing to replace the centring. Restoring, refitting and later showings
 * all share the shrink-then-move calculation of fitWhollyOnScreen.
 */
#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace orvane {

QFont designerFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

namespace {

QList<QRect> availableScreens()
{
    QList<QRect> out;
    for (const QScreen* s : QGuiApplication::screens())
        out << s->availableGeometry();
    return out;
}

QSize leastSize(const QWidget* window)
{
    // Without a valid hint the window's own minimum stands alone. Otherwise the larger counts in
    // each direction: a hint of 300x200 and a minimum of 400x100 give 400x200.
    const QSize hint = window->minimumSizeHint();
    return hint.isValid() ? hint.expandedTo(window->minimumSize()) : window->minimumSize();
}

QRect screenUnder(const QRect& at, const QList<QRect>& screens)
{
    const QPoint centre = at.center();
    for (const QRect& s : screens)
        if (s.contains(centre))
            return s;
    return screens.first();
}

// Lays the window's controls out for its size now, not when it is shown:
// what it opens with is then known (and may be looked at) before.
void layOutNow(QWidget* window)
{
    if (QLayout* layout = window->layout()) {
        // Drops the layout's cached sizes first, so that activate() measures the controls anew.
        layout->invalidate();
        layout->activate();
    }
}

} // namespace

WindowFit::WindowFit(QWidget* window, QSize designed) : QObject(window), window_(window), designed_(designed)
{
    window->installEventFilter(this);
    layOutNow(window);
    const QList<QRect> screens = availableScreens();
    const QRect owner = window->parentWidget() ? window->parentWidget()->window()->frameGeometry() : QRect();
    // Measured after the layout has run, since leastSize() reads its hint. Only the size of the
    // place is used here; with no screens it is the wanted size, uncut.
    const QRect place = openingPlace(designed_, leastSize(window), frame(), owner, screens);
    window->resize(place.size());
    layOutNow(window);
}

QMargins WindowFit::frame() const
{
    const QRect client = window_->geometry();
    const QRect outer = window_->frameGeometry();
    const QMargins known(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    // The window manager gives a frame only once the window is shown; a
    // platform without one (offscreen) gives none at all.
    if (!known.isNull() || (window_->testAttribute(Qt::WA_WState_Created) && window_->isVisible()))
        return known;
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? QMargins() : kFrameAllowance;
}

void WindowFit::openPlaced()
{
    const QList<QRect> screens = availableScreens();
    if (screens.isEmpty())
        return;
    const QRect owner = window_->parentWidget() ? window_->parentWidget()->window()->frameGeometry() : QRect();
    // Starts from the window's present size, not designed_, so a resize made since construction is
    // kept.
    const QRect place = openingPlace(window_->size(), leastSize(window_), frame(), owner, screens);
    window_->setGeometry(place);
}

void WindowFit::fitOnScreen()
{
    const QList<QRect> screens = availableScreens();
    if (screens.isEmpty())
        return;
    const QRect client = window_->geometry();
    const QRect fitted = fitWhollyOnScreen(client, frame(), screens);
    if (fitted != client)
        window_->setGeometry(fitted);
    layOutNow(window_);
}

void WindowFit::restore(const std::optional<QRect>& stored)
{
    const QList<QRect> screens = availableScreens();
    if (!stored || screens.isEmpty())
        return;
    stored_ = true;
    const QRect wanted(stored->topLeft(), stored->size().expandedTo(leastSize(window_)));
    window_->setGeometry(fitWhollyOnScreen(wanted, frame(), screens));
    layOutNow(window_);
}

void WindowFit::restoreFramePosition(QPoint topLeft)
{
    // move() counts the frame in, unlike setGeometry(). The point is not checked against the
    // screens here; the next Show event does that.
    stored_ = true;
    window_->move(topLeft);
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Show) {
        // The first showing places the window (a stored place stands, only
        // brought onto a screen); later ones only keep it on one.
        if (!opened_ && !stored_)
            openPlaced();
        else if (const QList<QRect> screens = availableScreens(); !screens.isEmpty()) {
            const QRect fitted = fitWhollyOnScreen(window_->geometry(), frame(), screens);
            if (fitted != window_->geometry())
                window_->setGeometry(fitted);
        }
        opened_ = true;
    }
    return QObject::eventFilter(watched, event);
}

QRect fitWhollyOnScreen(const QRect& client, const QMargins& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return client;
    const QRect outer = client.marginsAdded(frame);
    QRect screen = screens.first();
    qint64 best = -1;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(outer);
        const qint64 area = common.isEmpty() ? 0 : qint64{common.width()} * common.height();
        // Starting from -1 lets the first screen win with no overlap at all, and the strict
        // comparison keeps the earlier screen on a tie.
        if (area > best) {
            best = area;
            screen = s;
        }
    }
    QRect r = outer;
    // Shrinking comes before moving: std::clamp needs its lower bound not above its upper one. On
    // a screen from 0 to 1919, an outer width of 416 allows a left edge of 0 to 1504, so one at
    // 1800 moves to 1504.
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() + 1 - r.height()));
    return r.marginsRemoved(frame);
}

QRect openingPlace(QSize designed, QSize least, const QMargins& frame, const QRect& owner, const QList<QRect>& screens)
{
    const QSize wanted = designed.expandedTo(least);
    if (screens.isEmpty())
        return QRect(QPoint(0, 0), wanted);
    const QRect screen = owner.isEmpty() ? screens.first() : screenUnder(owner, screens);
    const QSize room = screen.size().shrunkBy(frame);
    // The screen wins over the least size: 800x700 wanted on a 1024x680 screen with margins 8, 32,
    // 8, 8 has room for 1008x640 and becomes 800x640.
    const QSize size = wanted.boundedTo(room);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(owner.isEmpty() ? screen.center() : owner.center());
    // Only the chosen screen is passed, so a window centred near an edge cannot be drawn to a
    // neighbour it overlaps more.
    return fitWhollyOnScreen(outer.marginsRemoved(frame), frame, {screen});
}

} // namespace orvane
