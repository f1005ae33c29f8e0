// What the benchmark programs share: an image file written once for a whole run,
// and a main that runs the benchmarks under a Qt application object.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace orvane::bench {

// The bytes land in a temporary folder that lives as long as this object, or at
// `keepAt` when that is given, so that other programs can be run on the same file.
struct ImageFile {
    QTemporaryDir dir;
    QString path;
    explicit ImageFile(const QByteArray& bytes, const QString& keepAt = QString())
    {
        path = keepAt.isEmpty() ? dir.filePath("image.bin") : keepAt;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

// Runs the benchmarks named on the command line on the offscreen platform unless
// another is set; App is QGuiApplication, or QApplication where widgets are painted.
template <class App> int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace orvane::bench
