/*
 * Picks the window system's close request for one window out of the application's native events
 * and takes it over while another window is modal. Each event is first tested for being such a
 * request, then blocked() is asked, and only when both hold is the event swallowed and the
 * callback queued. Everything else goes on to Qt. xcb events are decoded here from their raw
 * bytes; other formats are handed to the system's own isNativeCloseRequest().
 */
#include "widgets/BlockedCloseRequests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <cstring>

namespace orvane {

namespace {

// An xcb event is 32 bytes; a ClientMessage is laid out as
// response_type (1), format (1), sequence (2), window (4), type (4), data (20).
constexpr unsigned kXcbClientMessage = 33;
constexpr unsigned kXcbSentEventBit = 0x80;
// The offsets add up from the sizes above: the window at 1 + 1 + 2 = 4, the type at 8, the data at
// 12.
constexpr std::size_t kFormatAt = 1, kWindowAt = 4, kTypeAt = 8, kDataAt = 12;

std::uint32_t hostWord(const unsigned char* bytes, std::size_t at)
{
    std::uint32_t word;
    // Copied rather than read through a cast pointer, which would break the aliasing and alignment
    // rules.
    std::memcpy(&word, bytes + at, sizeof word);
    return word;
}

} // namespace

bool isXcbCloseRequest(const void* event, std::uint32_t window, const XcbCloseAtoms& atoms)
{
    // An unset atom must be refused here: a message with a zero in that field would otherwise
    // compare equal to it.
    if (!event || window == 0 || atoms.protocols == 0 || atoms.deleteWindow == 0)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(event);
    // A window manager sends the request with SendEvent, which sets the top bit.
    if ((bytes[0] & ~kXcbSentEventBit) != kXcbClientMessage || bytes[kFormatAt] != 32)
        return false;
    return hostWord(bytes, kWindowAt) == window && hostWord(bytes, kTypeAt) == atoms.protocols &&
           hostWord(bytes, kDataAt) == atoms.deleteWindow;
}

BlockedCloseRequests::BlockedCloseRequests(QWidget* window, std::function<void()> closeAsked)
    : QObject(window), window_(window), closeAsked_(std::move(closeAsked)), atoms_(displayXcbAtoms())
{
    setObjectName(QStringLiteral("blockedCloseRequests"));
    // An application-wide filter, so the events of other windows come through it too and the
    // window has to be compared.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseRequests::~BlockedCloseRequests()
{
    // The application object may already be gone when a late window is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool BlockedCloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    if (!isCloseRequest(eventType, message) || !blocked())
        return false;
    // With this object as the context, a queued call is dropped if the object dies before the loop
    // reaches it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closeAsked_)
                closeAsked_();
        },
        Qt::QueuedConnection);
    if (result)
        *result = 0; // Windows: WM_CLOSE handled
    return true;
}

bool BlockedCloseRequests::isCloseRequest(const QByteArray& eventType, const void* message) const
{
    // Before the window is shown it has no native window and no request.
    const WId id = window_->internalWinId();
    if (id == 0)
        return false;
    if (eventType == "xcb_generic_event_t")
        return isXcbCloseRequest(message, static_cast<std::uint32_t>(id), atoms_);
    return isNativeCloseRequest(eventType, message);
}

bool BlockedCloseRequests::blocked() const
{
    const QWindow* own = window_->windowHandle();
    const QWindow* modal = QGuiApplication::modalWindow();
    // A window that is itself the modal one is not blocked, so its close request stays with Qt.
    return own && modal && modal != own;
}

} // namespace orvane
