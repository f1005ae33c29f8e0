// orvane-sample DIR: writes the sample image and translation table into DIR.
#include "base/FileAccess.h"
#include "sample/SampleFiles.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Before any other thread: an interrupted run leaves nothing behind.
    orvane::InterruptCleanup cleanup;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // draws glyphs, shows no window
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-sample DIR\n");
        return 2;
    }
    const QString error = orvane::writeSampleFiles(QString::fromLocal8Bit(argv[1]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "orvane-sample: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
