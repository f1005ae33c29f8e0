#include "widgets/WindowPlacement.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orvane {

QFont designerFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    return f;
}

void place(QWidget* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
}

AnchoredWindow::AnchoredWindow(QWidget* window) : QObject(window), window_(window), designed_(window->size())
{
    window->setMinimumSize(designed_);
    window->installEventFilter(this);
}

void AnchoredWindow::anchor(QWidget* control, unsigned edges)
{
    // Places are kept as designed, so that each one is worked out from them
    // afresh and no rounding builds up over many resizes.
    anchored_.push_back(Anchored{control, control->geometry(), edges});
    layOut();
}

void AnchoredWindow::layOut()
{
    const int dx = window_->width() - designed_.width();
    const int dy = window_->height() - designed_.height();
    for (const Anchored& a : anchored_) {
        QRect g = a.designed;
        if (a.edges & AnchorRight) {
            if (a.edges & AnchorLeft)
                g.setWidth(std::max(0, g.width() + dx));
            else
                g.moveLeft(g.left() + dx);
        }
        if (a.edges & AnchorBottom) {
            if (a.edges & AnchorTop)
                g.setHeight(std::max(0, g.height() + dy));
            else
                g.moveTop(g.top() + dy);
        }
        a.control->setGeometry(g);
    }
}

namespace {

QList<QRect> availableScreens()
{
    QList<QRect> out;
    for (const QScreen* s : QGuiApplication::screens())
        out << s->availableGeometry();
    return out;
}

} // namespace

void AnchoredWindow::fitOnScreen()
{
    const QList<QRect> screens = availableScreens();
    if (screens.isEmpty())
        return;
    const QRect client = window_->geometry();
    const QRect outer = window_->frameGeometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    const QRect fitted = fitWhollyOnScreen(client, frame, screens);
    // A screen smaller than the design lowers the minimum: a window that does
    // not fit is of no use, its lower controls out of reach.
    window_->setMinimumSize(designed_.boundedTo(fitted.size()));
    if (fitted == client)
        return;
    // A window never placed is placed by Qt as it is shown (a dialog centred
    // on its owner, on the screen): only its size is brought down here.
    if (!window_->testAttribute(Qt::WA_Moved)) {
        window_->resize(fitted.size());
        return;
    }
    window_->setGeometry(fitted);
}

void AnchoredWindow::restore(const std::optional<QRect>& stored)
{
    if (stored)
        window_->setGeometry(QRect(stored->topLeft(), stored->size().expandedTo(designed_)));
    else
        window_->resize(designed_);
    fitOnScreen();
}

bool AnchoredWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::Resize)
            layOut();
        else if (event->type() == QEvent::Show)
            fitOnScreen();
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
        if (area > best) {
            best = area;
            screen = s;
        }
    }
    QRect r = outer;
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() + 1 - r.height()));
    return r.marginsRemoved(frame);
}

} // namespace orvane
