#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class QFont;
class QWidget;

namespace orvane {

// The font the windows' pixel places were designed for: MS Sans Serif, 11 px.
QFont designerFont();
// Gives a control its designer's name as objectName and its designed place.
void place(QWidget* w, const char* name, int left, int top, int width, int height);

// The edges of its window a control keeps its distance to when the window is
// resized. A control held by both left and right (or top and bottom) stretches.
enum Anchor : unsigned { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };
inline constexpr unsigned kAnchorTopLeft = AnchorLeft | AnchorTop;
inline constexpr unsigned kAnchorTopRight = AnchorRight | AnchorTop;
inline constexpr unsigned kAnchorBottomRight = AnchorRight | AnchorBottom;
inline constexpr unsigned kAnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

// A window laid out by pixel places that may be resized: its size when this is
// made is the designed size, its default and its minimum (smaller only where
// the screen is smaller), and each anchored control keeps the places it was
// given relative to its edges. Controls not anchored keep their top left.
// When the window is shown it is brought wholly onto a screen.
class AnchoredWindow : public QObject {
    Q_OBJECT
public:
    explicit AnchoredWindow(QWidget* window);

    void anchor(QWidget* control, unsigned edges);
    QSize designedSize() const { return designed_; }

    // Puts the window at `stored` (its normal geometry, frame excluded), or at
    // its designed size where it stands when there is none, then onto a screen.
    void restore(const std::optional<QRect>& stored);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        QRect designed;
        unsigned edges;
    };
    void layOut();
    void fitOnScreen();

    QWidget* window_;
    QSize designed_;
    std::vector<Anchored> anchored_;
};

// Where a window of client geometry `client`, with `frame` the room its frame
// takes on each side (left, top, right, bottom as a QRect's coordinates of the
// margins), must stand to be wholly on one of the `screens` (their available
// geometries): on the screen it overlaps most (the first when none), shrunk to
// it when larger, moved inside it otherwise.
QRect fitWhollyOnScreen(const QRect& client, const QMargins& frame, const QList<QRect>& screens);

} // namespace orvane
