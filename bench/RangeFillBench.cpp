// A 256-code range fill: drawing every character from the render font and
// posting it into its row, as "Заполнить" does over a whole variant.
#include "base/EditHistory.h"
#include "bench/BenchSupport.h"
#include "fonts/CharacterList.h"
#include "fonts/RangeFill.h"
#include "fonts/StoredPicture.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// An unreadable font file gives id -1 and so an empty family list; the family is then asked for by
// name, and Qt may substitute another font, which changes the figures.
QFont benchFont(int pixelSize)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFont f(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first());
    f.setPixelSize(pixelSize);
    return f;
}

// The rows are made once, outside the timed loop, so from the second iteration on the fill goes
// over rows the previous one has already filled.
void fill256(benchmark::State& state)
{
    const int height = static_cast<int>(state.range(0));
    const bool fixed = state.range(1) != 0;
    CharacterList list;
    QImage blank(8, height, QImage::Format_RGB32);
    blank.fill(kBackground);
    const QByteArray stored = pictureToStored(blank);
    for (int code = 0; code < 256; ++code) {
        CharRecord r;
        r.Index = code;
        r.Data = stored;
        r.CharCode = codeText(code);
        r.CharWidth = 8;
        r.CharHeight = height;
        r.Fixed = fixed;
        list.appendAndPost(r);
    }
    RenderOptions options;
    options.font = benchFont(height - 2);
    options.gaps = {1, 1, 1};
    options.simbolFixed = fixed;
    // The fixed case draws into cells 8 wide, the same as the rows' CharWidth; the proportional
    // case passes 0.
    options.simbolWidth = fixed ? 8 : 0;
    for (auto _ : state) {
        const RangeFillResult r = FillRange(list, 0x00, 0xFF, 0x20, height, options);
        benchmark::DoNotOptimize(r.stored);
    }
    // Codes 0x00 to 0xFF inclusive are 256 items an iteration, so the rate reads as characters per
    // second.
    state.SetItemsProcessed(state.iterations() * 256);
}
// The order of each pair matters: the first value is read as range(0), the second as range(1).
BENCHMARK(fill256)
    ->ArgNames({"height", "fixed"})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond);

// A fill over every code of a 65,536-code variant as read (packed glyphs, no
// pictures yet), recorded as one undo step as the dialog's fill is.
void fill65536(benchmark::State& state)
{
    CharacterList list;
    auto* history = new EditHistory(&list);
    list.disableControls();
    for (int code = 0; code < 65536; ++code) {
        CharRecord r;
        r.Index = code;
        r.CharCode = codeText(code);
        r.CharWidth = 8;
        r.CharHeight = 16;
        r.CharPresent = 1;
        // At one bit a pixel, 8 x 16 pixels take 16 bytes; 0x55 sets every other bit.
        r.Glyph = QByteArray(16, '\x55');
        r.GlyphWidth = 8;
        list.appendAndPost(r);
    }
    list.enableControls();
    RenderOptions options;
    options.font = benchFont(14);
    options.gaps = {1, 1, 1};
    for (auto _ : state) {
        const RangeFillResult r = FillRange(list, 0x0000, 0xFFFF, 0x20, 16, options);
        benchmark::DoNotOptimize(r.stored);
        // Clearing the history untimed keeps undo data from piling up across iterations; the list
        // itself is not restored.
        state.PauseTiming();
        history->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}
// The count is fixed at three, and only the first iteration meets the rows as read.
BENCHMARK(fill65536)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Qt's font database and text drawing need a QGuiApplication; no widgets are used here.
int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QGuiApplication>(argc, argv); }
