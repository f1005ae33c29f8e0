#pragma once

#include "strings/StringList.h"

class QWidget;

namespace orvane {

inline const QString kDropUnwrittenQuestion =
    QStringLiteral("Изменённые строки не записаны («Создать SREC-файл») и будут потеряны. Закрыть редактор строк?");

// Closing the string editor drops the list: when it holds strings applied but
// not written, the user is asked first. True when closing may go on.
bool mayDropUnwrittenStrings(QWidget* parent, const StringList& list);

} // namespace orvane
