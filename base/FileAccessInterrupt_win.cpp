// The interruption cleanup on Windows does nothing: a console program there is
// ended by Ctrl+C or by closing its window without the POSIX signals the
// cleanup waits for, and what it leaves is only a draft under a name of its
// own (".NAME.XXXXXX"), never a cut file under the name asked for.
#include "base/FileAccess.h"

namespace orvane {

struct InterruptCleanup::State {};

InterruptCleanup::InterruptCleanup() = default;
InterruptCleanup::~InterruptCleanup() = default;
void InterruptCleanup::release() {}

InterruptHold::InterruptHold() = default;
InterruptHold::~InterruptHold() = default;

void removeOnInterrupt(const QByteArray&, bool) {}
void keepOnInterrupt(const QByteArray&) {}

} // namespace orvane
