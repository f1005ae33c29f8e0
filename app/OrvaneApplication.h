#pragma once

#include <QApplication>

namespace orvane {

// The application object: an exception that escapes a handler is shown in the
// default exception box, and the program goes on.
class OrvaneApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace orvane
