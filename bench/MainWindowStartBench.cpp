// The in-process part of the editor's start-up: the font editor window built
// from a settings file, and built and shown, as the program does before its
// window reaches the screen. The fonts are loaded by the first iteration; the
// figures are those of the widgets, their layouts and the settings file.
#include "app/FontEditorWindow.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QTableView>

#include <memory>

using namespace orvane;

namespace {

// A settings file as a closed window leaves it: every value and the windows' places.
QString storedSettings(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("orvane.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("[init]\r\nTranslationTable=table.tra\r\nFontFirmwareBin=image.bin\r\n"
                "StringFirmwareBin=image.bin\r\nGapTop=1\r\nGapLeft=0\r\nGapRight=2\r\n"
                "MainWindowGeometry=265,105,443,502\r\nStringEditorGeometry=300,120,600,450\r\n"
                "GlyphZoom=2\r\nCharacterMap=0\r\n");
    return path;
}

void windowBuilt(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString settings = storedSettings(dir);
    for (auto _ : state) {
        auto window = std::make_unique<FontEditorWindow>(nullptr, settings);
        benchmark::DoNotOptimize(window->findChild<QTableView*>(QStringLiteral("DBGridPro1")));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(windowBuilt)->Unit(benchmark::kMillisecond);

void windowBuiltAndShown(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString settings = storedSettings(dir);
    for (auto _ : state) {
        auto window = std::make_unique<FontEditorWindow>(nullptr, settings);
        window->show();
        benchmark::DoNotOptimize(window->isVisible());
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(windowBuiltAndShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QApplication>(argc, argv); }
