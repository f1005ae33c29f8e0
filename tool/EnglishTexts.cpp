/*
 * Installs the English translator on construction and removes it on destruction, so the object
 * must live for as long as texts are looked up.
 */
#include "tool/EnglishTexts.h"

#include <QCoreApplication>
#include <QString>

namespace orvane::tool {

EnglishTexts::EnglishTexts()
{
    // The order matters: nothing is loaded without an application object, and only a loaded
    // translator is installed.
    installed_ = QCoreApplication::instance() != nullptr &&
                 translator_.load(QString::fromLatin1(kEnglishTextsResource)) &&
                 QCoreApplication::installTranslator(&translator_);
}

EnglishTexts::~EnglishTexts()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

} // namespace orvane::tool
