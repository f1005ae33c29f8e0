// The X11 part: the requests arrive as xcb events, recognised by atoms the
// display names.
#include "widgets/BlockedCloseRequests.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace orvane {

namespace {

#if QT_CONFIG(xcb)
std::uint32_t internedAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}
#endif

} // namespace

XcbCloseAtoms BlockedCloseRequests::displayXcbAtoms()
{
#if QT_CONFIG(xcb)
    // Only the xcb platform has a display; offscreen, wayland and the rest do not.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    // Qt's connection interned both when it opened, so only_if_exists finds them.
    return {internedAtom(x11->connection(), "WM_PROTOCOLS"), internedAtom(x11->connection(), "WM_DELETE_WINDOW")};
#else
    return {};
#endif
}

bool BlockedCloseRequests::isNativeCloseRequest(const QByteArray&, const void*) const { return false; }

} // namespace orvane
