#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>

class QFont;
class QWidget;

namespace orvane {

// The font the windows' designed sizes were made for: MS Sans Serif, 11 px.
QFont designerFont();

// How a window laid out by its layout opens and stays: at its designed size
// (or its layout's least, where that is larger), smaller only where its
// screen is smaller, centred on the window it was opened from, and wholly on
// a screen each time it is shown or grows. The layout's least size is its
// minimum; it grows as far as it is made.
class WindowFit : public QObject {
    Q_OBJECT
public:
    WindowFit(QWidget* window, QSize designed);

    QSize designedSize() const { return designed_; }

    // Puts the window at `stored` (its normal geometry, frame excluded), or at
    // its designed size, centred on its parent, when there is none.
    void restore(const std::optional<QRect>& stored);
    // Puts the window's frame at `topLeft`, where it was closed last.
    void restoreFramePosition(QPoint topLeft);
    // Brings the window wholly onto its screen now: after it grew (a panel
    // opened) its centre stays where it was, as far as the screen allows.
    void fitOnScreen();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins frame() const;
    void openPlaced();

    QWidget* window_;
    QSize designed_;
    bool stored_ = false;
    bool opened_ = false;
};

// The room a window's frame takes on each side before the window manager has
// said (a title bar and thin edges).
inline constexpr QMargins kFrameAllowance{8, 32, 8, 8};

// Where a window of client geometry `client`, with `frame` the room its frame
// takes on each side (left, top, right, bottom as a QRect's coordinates of the
// margins), must stand to be wholly on one of the `screens` (their available
// geometries): on the screen it overlaps most (the first when none), shrunk to
// it when larger, moved inside it otherwise.
QRect fitWhollyOnScreen(const QRect& client, const QMargins& frame, const QList<QRect>& screens);

// The client geometry a window opens at: `designed` (at least `least`)
// brought down to the screen under the centre of `owner` (the owner's frame;
// empty: the screen's own centre), centred on that and wholly on the screen.
QRect openingPlace(QSize designed, QSize least, const QMargins& frame, const QRect& owner, const QList<QRect>& screens);

} // namespace orvane
