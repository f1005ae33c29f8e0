// `orvane-tool map -o`'s work on the sample image: the map read, its picture
// drawn, and the picture made a PNG file, with Qt's own PNG writer beside the
// survey's for comparison (the same pixels either way).
#include "bench/BenchSupport.h"
#include "sample/SampleFiles.h"
#include "survey/ImageMap.h"
#include "survey/MapPicture.h"
#include "survey/PictureFile.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

bench::ImageFile& fixture()
{
    static bench::ImageFile f(makeSampleImage());
    return f;
}

MapOptions sampleOptions()
{
    MapOptions o;
    o.directoryOffset = kSampleFontDirectory;
    o.stringStart = kSampleStringStart;
    o.stringEnd = kSampleStringEnd;
    return o;
}

const QImage& picture()
{
    static const QImage image = drawImageMap(*buildImageMap(fixture().path, sampleOptions())).image;
    return image;
}

void BM_MapRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildImageMap(fixture().path, sampleOptions()));
}
BENCHMARK(BM_MapRead)->Unit(benchmark::kMillisecond);

void BM_MapDraw(benchmark::State& state)
{
    const ImageMap map = *buildImageMap(fixture().path, sampleOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(drawImageMap(map));
}
BENCHMARK(BM_MapDraw)->Unit(benchmark::kMillisecond);

void BM_MapPngQt(benchmark::State& state)
{
    const QImage& image = picture();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        state.counters["png_KB"] = static_cast<double>(bytes.size()) / 1000.0;
    }
}
BENCHMARK(BM_MapPngQt)->Unit(benchmark::kMillisecond);

void BM_MapPngFast(benchmark::State& state)
{
    const QImage& image = picture();
    for (auto _ : state) {
        const QByteArray bytes = fastPng(image);
        state.counters["png_KB"] = static_cast<double>(bytes.size()) / 1000.0;
    }
}
BENCHMARK(BM_MapPngFast)->Unit(benchmark::kMillisecond);

// The picture's rows as PNG as they come (PngRows), without the palette's
// look at the colours that fastPng takes first.
void BM_MapPngRows(benchmark::State& state)
{
    const QImage& image = picture();
    for (auto _ : state) {
        PngRows png(image.width(), image.height());
        png.add(image, image.height());
        const QByteArray bytes = png.finish();
        state.counters["png_KB"] = static_cast<double>(bytes.size()) / 1000.0;
    }
}
BENCHMARK(BM_MapPngRows)->Unit(benchmark::kMillisecond);

// What `orvane-tool map -o` does once the map is read: the picture drawn a
// band of rows at a time, each band's rows made PNG.
void BM_MapPngInBands(benchmark::State& state)
{
    const ImageMap map = *buildImageMap(fixture().path, sampleOptions());
    for (auto _ : state) {
        const QByteArray bytes = imageMapPng(map);
        state.counters["png_KB"] = static_cast<double>(bytes.size()) / 1000.0;
    }
}
BENCHMARK(BM_MapPngInBands)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QGuiApplication>(argc, argv); }
