/*
 * Two event filters let a window act on a grid's input before the grid does. Key presses are
 * caught at the grid itself, wheel turns at its viewport, where a scroll area receives them. Each
 * filter is a child of its grid, which deletes it, and calls the window's handler during event
 * delivery, so a handler must not be empty.
 */
#include "widgets/GridInput.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QWheelEvent>

namespace orvane {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, std::function<bool(int)> handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is left out of the mask, so a digit from the keypad counts as a key
            // without modifiers.
            const Qt::KeyboardModifiers held =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
            if (held == Qt::NoModifier && handler_(key->key()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int)> handler_;
};

class WheelFilter : public QObject {
public:
    WheelFilter(QObject* parent, std::function<void(int)> handler) : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // Touchpads send small steps: they are added up to whole notches.
                pending_ += wheel->angleDelta().y();
                // The division cuts towards zero and the rest waits: three moves of 50 give one
                // step at 150 and keep 30; -150 gives -1 and keeps -30.
                const int steps = pending_ / QWheelEvent::DefaultDeltasPerStep;
                pending_ -= steps * QWheelEvent::DefaultDeltasPerStep;
                if (steps != 0)
                    handler_(steps);
                // Consumed even before a whole notch is reached, or the grid would scroll.
                wheel->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> handler_;
    int pending_ = 0;
};

} // namespace

void onGridKeys(QAbstractItemView* grid, std::function<bool(int key)> handler)
{
    grid->installEventFilter(new KeyFilter(grid, std::move(handler)));
}

void onGridCtrlWheel(QAbstractItemView* grid, std::function<void(int steps)> handler)
{
    grid->viewport()->installEventFilter(new WheelFilter(grid, std::move(handler)));
}

} // namespace orvane
