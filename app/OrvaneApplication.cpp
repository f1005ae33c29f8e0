#include "app/OrvaneApplication.h"

#include "widgets/MessageService.h"

#include <QLibraryInfo>

#include <exception>

namespace orvane {

bool OrvaneApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(QCoreApplication::translate("orvane::OrvaneApplication", "Неизвестная ошибка"));
    }
    return false;
}

bool loadQtTranslations(QTranslator& translator, const QLocale& language)
{
    // qtbase holds the dialogs' and buttons' texts; the "qt_" meta file would
    // pull in modules this program does not use.
    return translator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool usesEnglish(const QLocale& system)
{
    const QStringList languages = system.uiLanguages();
    const QLocale first = languages.isEmpty() ? system : QLocale(languages.first());
    return first.language() == QLocale::English;
}

bool loadEnglishTexts(QTranslator& translator)
{
    // Installed: share/orvane beside bin/; a portable copy (the Windows zip)
    // keeps them in translations/ beside the program.
    const QString dir = QCoreApplication::applicationDirPath();
    return translator.load(QStringLiteral("orvane_en"), dir + QStringLiteral("/../share/orvane/translations")) ||
           translator.load(QStringLiteral("orvane_en"), dir + QStringLiteral("/translations"));
}

} // namespace orvane
