/*
 * Passes the escaping of message text on to the transfer code.
 */
#include "operations/TranslationFiles.h"

#include "interchange/StringsTransfer.h"

namespace orvane::ops {

QString escapedText(const QString& text) { return transfer::escapedText(text); }

} // namespace orvane::ops
