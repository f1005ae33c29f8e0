// Takes the screenshot shown in the software centres: the real main window as
// it opens, grabbed on whatever platform Qt runs on (offscreen works). The
// settings go to a throwaway folder so that no settings file is left behind.
//
// Usage: orvane_screenshot <out.png>

#include "app/FontEditorWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    orvane::FontEditorWindow window(nullptr, settings.filePath(QStringLiteral("orvane.ini")));
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
