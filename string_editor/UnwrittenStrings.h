#pragma once

#include "strings/StringList.h"

class QWidget;

namespace orvane {

// Closing the string editor drops the list: when it holds strings applied but
// not written, the user is asked first. True when closing may go on.
bool mayDropUnwrittenStrings(QWidget* parent, const StringList& list);

} // namespace orvane
