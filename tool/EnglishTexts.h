#pragma once

#include <QTranslator>

// The tool speaks English: every text the libraries give it through tr() or a
// Message is looked up in the English Linguist file compiled into the tool's
// resources. Installed for the run of one command line and removed after it,
// so that a program that also shows windows (the tests) keeps their language.
namespace orvane::tool {

// The resource the tool's English texts are compiled into.
inline constexpr char kEnglishTextsResource[] = ":/orvane/translations/orvane_en.qm";

class EnglishTexts {
public:
    EnglishTexts();
    ~EnglishTexts();
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

    // False when there is no application object or the resource is missing:
    // the texts are then printed in their Russian source.
    bool installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace orvane::tool
