// Systems with neither X11 nor Windows: Qt's own handling of the close box is
// all there is.
#include "widgets/BlockedCloseRequests.h"

namespace orvane {

XcbCloseAtoms BlockedCloseRequests::displayXcbAtoms() { return {}; }

bool BlockedCloseRequests::isNativeCloseRequest(const QByteArray&, const void*) const { return false; }

} // namespace orvane
