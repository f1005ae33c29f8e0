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

// The windows speak English for a system whose UI language is English, and
// Russian, the language of their source texts, for every other (C and POSIX
// included).
bool usesEnglish(const QLocale& system);

// Loads the windows' English texts, orvane_en.qm, from share/orvane/translations
// beside the program's folder (/usr/bin -> /usr/share, build/app -> build/share).
bool loadEnglishTexts(QTranslator& translator);

} // namespace orvane
