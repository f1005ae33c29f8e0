#include "app/OrvaneApplication.h"
#include "app/Unit1.h"
#include "base/CodePage.h"
#include "widgets/MessageService.h"

#include <exception>

int main(int argc, char* argv[])
{
    try {
        orvane::OrvaneApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("orvane"));
        app.setDesktopFileName(QStringLiteral("io.github.orvane.Orvane"));
        if (!orvane::desktopCodePageAvailable())
            orvane::showException(QStringLiteral(
                "В этой сборке Qt нет кодовой страницы Windows-1251: русский текст будет показан неверно"));
        orvane::TOrvaneFontEditorMain window;
        window.show();
        app.exec();
    } catch (const std::exception& e) {
        orvane::showException(e);
    }
    return 0;
}
