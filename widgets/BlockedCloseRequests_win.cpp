// The Windows part: the request is the WM_CLOSE message to the window.
#include "widgets/BlockedCloseRequests.h"

#include <windows.h>

namespace orvane {

XcbCloseAtoms BlockedCloseRequests::displayXcbAtoms() { return {}; }

bool BlockedCloseRequests::isNativeCloseRequest(const QByteArray& eventType, const void* message) const
{
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    return msg->message == WM_CLOSE && reinterpret_cast<WId>(msg->hwnd) == window_->internalWinId();
}

} // namespace orvane
