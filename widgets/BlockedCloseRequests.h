#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace orvane {

// The two atoms an X window manager's close request carries: the message's
// type WM_PROTOCOLS and, in its first word, WM_DELETE_WINDOW. Zero is X's
// None and matches nothing.
struct XcbCloseAtoms {
    std::uint32_t protocols = 0;
    std::uint32_t deleteWindow = 0;
};

// Whether `event`, an xcb event as xcb hands it out (32 bytes at least), is
// the window manager's request to close the X window `window`: a
// ClientMessage (sent or not) of format 32 and type WM_PROTOCOLS whose first
// word is WM_DELETE_WINDOW. The fields are in the host's order, as xcb keeps
// them.
bool isXcbCloseRequest(const void* event, std::uint32_t window, const XcbCloseAtoms& atoms);

// Catches the window system's request to close `window` (its title bar's
// close box, the window menu, Alt+F4 on it) while a modal window blocks it.
// Qt drops such a request, so a window with modal editors could not be
// closed from its frame while one is open. The request is taken from the
// native events (X11: WM_DELETE_WINDOW, Windows: WM_CLOSE) and `closeAsked`
// runs later from the event loop, never inside the platform's event
// handling, since it may open message boxes of its own. A request while
// nothing blocks the window is left to Qt. A child of `window`.
class BlockedCloseRequests : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedCloseRequests(QWidget* window, std::function<void()> closeAsked);
    ~BlockedCloseRequests() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X atoms the requests are recognised by: the display's, interned
    // when the filter is made; none on other systems and without a display.
    const XcbCloseAtoms& xcbAtoms() const { return atoms_; }
    void setXcbAtoms(const XcbCloseAtoms& atoms) { atoms_ = atoms; }

private:
    bool isCloseRequest(const QByteArray& eventType, const void* message) const;
    bool blocked() const;

    // The system's part, one file per system.
    static XcbCloseAtoms displayXcbAtoms();
    bool isNativeCloseRequest(const QByteArray& eventType, const void* message) const;

    QWidget* window_;
    std::function<void()> closeAsked_;
    XcbCloseAtoms atoms_;
};

} // namespace orvane
