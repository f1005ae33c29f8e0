#include "tool/PictureFonts.h"

#include "sample/SampleFiles.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace orvane::tool {

namespace {

// Whether the labels are drawn from the carried faces, kept on the
// application object, whose life is that of the fonts it loaded.
const char* const kCarried = "orvaneCarriedFonts";

bool carried() { return qApp && qApp->property(kCarried).toBool(); }

} // namespace

void prepareCarriedFonts()
{
#ifndef _WIN32
    // Made current before Qt first asks fontconfig for anything, so that
    // fontconfig never reads the system's configuration or font caches: no
    // folders, no rules, and so no settings that differ between systems.
    FcConfig* empty = FcConfigCreate();
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty); // the current configuration keeps its own reference
#endif
}

void addCarriedFonts()
{
#ifndef _WIN32
    bool added = true;
    for (const bool bold : {false, true})
        added = QFontDatabase::addApplicationFontFromData(carriedDejaVuSans(bold)) >= 0 && added;
    qApp->setProperty(kCarried, true);
    if (!added)
        useSystemFonts();
#endif
}

bool carriedFontsDraw(const QString& text)
{
    if (!carried())
        return true;
    for (const bool bold : {false, true}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        font.setBold(bold);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid() || raw.familyName() != QLatin1String("DejaVu Sans"))
            return false;
        for (const char32_t c : text.toUcs4()) {
            // A control character is left to the system's fonts too: what Qt
            // draws for it may depend on the fonts it falls back to.
            if (QChar::category(c) == QChar::Other_Control || !raw.supportsCharacter(c))
                return false;
        }
    }
    return true;
}

void useSystemFonts()
{
#ifndef _WIN32
    if (!carried())
        return;
    qApp->setProperty(kCarried, false);
    FcConfig* system = FcInitLoadConfigAndFonts();
    FcConfigSetCurrent(system);
    FcConfigDestroy(system);
    // Qt forgets its font list and the fonts it loaded, and reads the
    // system's when it next draws text.
    QFontDatabase::removeAllApplicationFonts();
#endif
}

} // namespace orvane::tool
