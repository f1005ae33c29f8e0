#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace orvane::test {

// The English texts from the build (translations/orvane_en.ts compiled by
// lrelease), installed for one scope: a failed assertion cannot leave the
// later tests of the program in English.
class EnglishTexts {
public:
    EnglishTexts()
    {
        installed_ = translator_.load(QStringLiteral("orvane_en"),
                                      QStringLiteral(ORVANE_BINARY_DIR "/share/orvane/translations")) &&
                     QCoreApplication::installTranslator(&translator_);
    }
    ~EnglishTexts()
    {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
    }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
    bool installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace orvane::test
