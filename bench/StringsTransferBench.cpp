// Translations of a 64 KiB string area: the PO export keyed by the text, and
// the import of a translation of every string into a build that keeps the
// table 16 bytes on, so that every entry is found by its text.
#include "interchange/Po.h"
#include "interchange/StringsTransfer.h"
#include "strings/StringTable.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orvane;
using namespace orvane::transfer;

namespace {

constexpr std::int32_t kStart = 0x227670;
constexpr std::int32_t kAreaSize = 64 * 1024;

// Strings of 1 to 40 letters and spaces, one in eight the text of an earlier
// one, each followed by 1 to 3 zero bytes.
std::vector<StringSlot> makeSlots(std::int32_t start)
{
    std::mt19937 rng(1);
    std::vector<StringSlot> strings;
    std::int32_t at = start;
    while (at - start < kAreaSize - 48) {
        QByteArray text;
        if (!strings.empty() && rng() % 8 == 0) {
            text = strings[rng() % strings.size()].Text;
        } else {
            const int length = 1 + static_cast<int>(rng() % 40);
            for (int i = 0; i < length; ++i)
                text.append(static_cast<char>(rng() % 7 == 0 ? ' ' : 'a' + rng() % 26));
        }
        const std::int32_t len = static_cast<std::int32_t>(text.size()) + 1 + static_cast<std::int32_t>(rng() % 3);
        strings.push_back({at, len, text, false});
        at += len;
    }
    return strings;
}

const TableArea kArea{kStart, kStart + kAreaSize};

void BM_ExportPoByText64KiB(benchmark::State& state)
{
    const std::vector<StringSlot> strings = makeSlots(kStart);
    for (auto _ : state) {
        const ExportFile file = exportStrings(strings, Format::Po, kArea, QStringLiteral("bench.bin"),
                                              QStringLiteral("ru"), QStringLiteral("bench"));
        benchmark::DoNotOptimize(file.content.data());
    }
    state.counters["strings"] = static_cast<double>(strings.size());
}
BENCHMARK(BM_ExportPoByText64KiB)->Unit(benchmark::kMillisecond);

void BM_ImportEveryStringIntoAMovedTable64KiB(benchmark::State& state)
{
    const std::vector<StringSlot> old = makeSlots(kStart);
    const ExportFile file = exportStrings(old, Format::Po, kArea, QStringLiteral("bench.bin"), QStringLiteral("ru"),
                                          QStringLiteral("bench"));
    // Every entry translated, as a translator hands the file back.
    std::vector<Translation> translations;
    for (const po::Entry& e : po::read(file.content).entries)
        translations.push_back({e.line, QString(), e.id, e.id.toUpper(), e.references});
    const std::vector<StringSlot> moved = makeSlots(kStart + 16);
    const TranslationTable table;
    for (auto _ : state) {
        const TranslationsApplied applied = applyTranslations(moved, translations, table, QStringLiteral("bench.po"),
                                                              {kArea.start + 16, kArea.end + 16});
        benchmark::DoNotOptimize(applied.translated.data());
        if (applied.refusal.refused() || applied.translated.size() != moved.size()) {
            state.SkipWithError("not every string was translated");
            break;
        }
    }
    state.counters["entries"] = static_cast<double>(translations.size());
}
BENCHMARK(BM_ImportEveryStringIntoAMovedTable64KiB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
