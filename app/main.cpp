#include "app/FontEditorWindow.h"
#include "app/OrvaneApplication.h"
#include "base/CodePage.h"
#include "widgets/MessageService.h"
#include "widgets/WindowPlacement.h"

#include "OrvaneVersion.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>
#include <QWindow>

#ifndef _WIN32
#include <QDBusConnection>
#include <fontconfig/fontconfig.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace {

// What the start-up needs and can have made away from the display connection:
// fontconfig's configuration (Qt Gui draws text through it on POSIX systems;
// on Windows it asks the system, which has nothing to read ahead), and the
// desktop code page's table, which asks the converter for each of its 256
// codes.
void readAhead()
{
#ifndef _WIN32
    FcInit();
#endif
    orvane::desktopCodePageAvailable();
}

// The fonts the main window measures its controls in before it is shown: its
// own, that font bold, in which the grid's header measures its captions, and
// the application's, in which a line edit lays out its empty text before it
// takes its window's font. Loaded in this thread (Qt keeps a thread's fonts
// for that thread), for the scripts of the window's texts: Latin and digits,
// and Cyrillic unless the window speaks English.
void loadWindowFonts(bool english)
{
    QFont bold = orvane::designerFont();
    bold.setBold(true);
    const QString sample =
        english ? QStringLiteral("Firmware file: 3CB5AC") : QStringLiteral(u"\u0424\u0430\u0439\u043B: 3CB5AC");
    for (const QFont& font : {QGuiApplication::font(), orvane::designerFont(), bold}) {
        const QFontMetrics metrics(font);
        metrics.height(); // the script-neutral engine, as an empty text asks
        metrics.horizontalAdvance(sample);
    }
}

// Qt's accessibility on X11 and Wayland speaks over the session bus; other
// platforms (offscreen, Windows) never connect to it, and nothing is begun.
std::jthread connectSessionBusAhead()
{
#ifndef _WIN32
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return std::jthread([] { QDBusConnection::sessionBus(); });
#endif
    return {};
}

const char kUsage[] = "usage: orvane [IMAGE]\n"
                      "       orvane --help | --version\n\n"
                      "The font and string editor for SGH-S100/S300/V200 firmware images.\n"
                      "IMAGE stands in the image field for this run; the settings keep their own.\n";

enum class EarlyExit { None, Help, Version };

// --help and --version are answered before the application object exists, so
// that they need no display.
EarlyExit earlyOption(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return EarlyExit::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return EarlyExit::Version;
    }
    return EarlyExit::None;
}

// With ORVANE_EXIT_WHEN_SHOWN set the program ends as soon as its window is
// exposed on the screen, without the teardown: for timing the start-up
// against other programs ended the same way.
class ExitWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed())
            std::_Exit(0);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    switch (earlyOption(argc, argv)) {
    case EarlyExit::Help: std::fputs(kUsage, stdout); return 0;
    case EarlyExit::Version: std::fputs("orvane " ORVANE_VERSION "\n", stdout); return 0;
    case EarlyExit::None: break;
    }
    // The system's font configuration is read while the application connects
    // to the display: the main window measures its labels before it is shown,
    // and reading that configuration (fontconfig's XML files) takes as long as
    // the connection. Qt then finds it read, and the code page's check below
    // finds its table made.
    std::thread fontConfiguration(readAhead);
    try {
        orvane::OrvaneApplication app(argc, argv);
        fontConfiguration.join();
        app.setApplicationName(QStringLiteral("orvane"));
        app.setApplicationVersion(QStringLiteral(ORVANE_VERSION));
        app.setDesktopFileName(QStringLiteral("io.github.orvane.Orvane"));

        // What is left after Qt took its own options: at most one image.
        QStringList args = app.arguments().mid(1);
        args.removeAll(QStringLiteral("--"));
        if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))) {
            std::fprintf(stderr, "orvane: unexpected argument '%s'\n%s",
                         args.at(args.size() > 1 ? 1 : 0).toLocal8Bit().constData(), kUsage);
            return 2;
        }

        // The window's first label has Qt's accessibility connect to the
        // session bus, and waits for it (where there is none, for dbus-launch
        // to be tried). The connection is begun on a second thread, and this
        // one loads the window's fonts meanwhile, which its first line edit
        // would have loaded after the wait. The thread ends with this block.
        std::jthread sessionBus = connectSessionBusAhead();
        const bool english = orvane::usesEnglish(QLocale::system());
        loadWindowFonts(english);

        // The windows speak Russian, or English on an English system; Qt's own
        // dialogs and buttons are made to match (their own texts are English).
        QTranslator qtTranslator;
        QTranslator ownTranslator;
        if (english) {
            if (orvane::loadEnglishTexts(ownTranslator))
                app.installTranslator(&ownTranslator);
        } else if (orvane::loadQtTranslations(qtTranslator, QLocale(QLocale::Russian))) {
            app.installTranslator(&qtTranslator);
        }

        if (!orvane::desktopCodePageAvailable())
            orvane::showException(QCoreApplication::translate(
                "orvane::OrvaneApplication",
                "В этой сборке Qt нет кодовой страницы Windows-1251: русский текст будет показан неверно"));
        ExitWhenShown exitWhenShown;
        if (qEnvironmentVariableIsSet("ORVANE_EXIT_WHEN_SHOWN"))
            app.installEventFilter(&exitWhenShown);
        orvane::FontEditorWindow window;
        if (!args.isEmpty())
            window.setImageForThisRun(args.first());
        window.show();
        app.exec();
    } catch (const std::exception& e) {
        if (fontConfiguration.joinable())
            fontConfiguration.join();
        orvane::showException(e);
    }
    return 0;
}
