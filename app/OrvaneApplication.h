#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace orvane {

// The application object: an exception that escapes a handler is shown in the
// default exception box, and the program goes on.
class OrvaneApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own translations (the file and font dialogs, the buttons of
// message boxes) for `language` from Qt's translations folder into
// `translator`; false when that language has none installed.
bool loadQtTranslations(QTranslator& translator, const QLocale& language);

} // namespace orvane
