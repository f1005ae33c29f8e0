#include "app/OrvaneApplication.h"

#include "widgets/MessageService.h"

#include <exception>

namespace orvane {

bool OrvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

} // namespace orvane
