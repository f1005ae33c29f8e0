// Reading and writing back a 64 KiB string area: the scan with its phone ->
// desktop recoding, and the block rebuilt with desktop -> phone recoding,
// through a full 255-entry table (the worst case for a per-byte entry search).
#include "strings/StringTable.h"
#include "strings/TranslationTable.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace orvane;

namespace {

constexpr std::size_t kAreaSize = 64 * 1024;

QByteArray makeArea()
{
    // Strings of 1 to 40 characters, each followed by 1 to 3 zero bytes.
    std::mt19937 rng(1);
    QByteArray area;
    while (static_cast<std::size_t>(area.size()) < kAreaSize) {
        const int text = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < text; ++i)
            area.append(static_cast<char>(0x21 + rng() % 0xDE));
        area.append(QByteArray(1 + static_cast<int>(rng() % 3), '\0'));
    }
    area.truncate(kAreaSize - 1);
    area.append('\0');
    return area;
}

TranslationTable makeTable()
{
    std::vector<TranslationEntry> entries;
    for (int c = 1; c < 256; ++c)
        entries.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(256 - c), kBothWays});
    return TranslationTable::fromEntries(entries);
}

void BM_ScanAndRecode64KiB(benchmark::State& state)
{
    const QByteArray area = makeArea();
    const TranslationTable table = makeTable();
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(area.constData()), static_cast<std::size_t>(area.size()));
    for (auto _ : state) {
        std::vector<StringSlot> found = ScanStringTable(bytes, 0x227670, table);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * area.size());
}
BENCHMARK(BM_ScanAndRecode64KiB);

void BM_ScanRecodeAndBuildBlock64KiB(benchmark::State& state)
{
    const QByteArray area = makeArea();
    const TranslationTable table = makeTable();
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(area.constData()), static_cast<std::size_t>(area.size()));
    for (auto _ : state) {
        const std::vector<StringSlot> found = ScanStringTable(bytes, 0x227670, table);
        std::vector<StringSlotText> rows;
        rows.reserve(found.size());
        for (const StringSlot& s : found)
            rows.push_back({s.Len, s.Text});
        QByteArray block = BuildStringBlock(rows, table);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * area.size());
}
BENCHMARK(BM_ScanRecodeAndBuildBlock64KiB);

void BM_LoadTableFromBytes(benchmark::State& state)
{
    // A 65535-entry file: the largest a table can be.
    QByteArray file("TMBK\x00\x00\xFF\xFF\x00\x00\x00\x00", 12);
    for (int i = 0; i < 65535; ++i)
        for (const int b : {i & 0xFF, 0, (i >> 8) & 0xFF, 0, 1, 0})
            file.append(static_cast<char>(b));
    for (auto _ : state) {
        TranslationTable t;
        benchmark::DoNotOptimize(t.loadFromBytes(file));
    }
}
BENCHMARK(BM_LoadTableFromBytes);

} // namespace

BENCHMARK_MAIN();
