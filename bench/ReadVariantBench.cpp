// Reading a proportional variant of 65,536 codes, 16 pixels high, from an image
// file into the character list, as "Прочесть" does.
#include "bench/BenchSupport.h"
#include "fonts/CharacterList.h"
#include "fonts/GlyphPacking.h"
#include "fonts/GlyphTableReader.h"
#include "fonts/ListReading.h"
#include "fonts/StoredPicture.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

using namespace orvane;

namespace {

constexpr std::uint32_t kHeaderAt = 0x100, kTableAt = 0x200, kBlockAt = 0x50000;

// Widths 1..16 in turn; glyphs follow each other from 8 and wrap inside a block of
// just under 64 KiB, so codes share glyph bytes as a big font's alias codes do.
QByteArray proportionalImage()
{
    const std::uint32_t count = 65536;
    QByteArray image(static_cast<qsizetype>(kBlockAt + 0x10000), '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(image.data());
    MutableBytes all(p, static_cast<std::size_t>(image.size()));
    all[kHeaderAt + 4] = 16;
    writeLe16(all, kHeaderAt + 8, 0xFFFF);
    writeLe32(all, kHeaderAt + 12, kTableAt);
    writeLe32(all, kHeaderAt + 16, kBlockAt);
    std::uint32_t o = 8;
    for (std::uint32_t c = 0; c < count; ++c) {
        const auto w = static_cast<std::uint8_t>(1 + c % 16);
        if (o + 2u * w > 0xFF00)
            o = 8;
        const std::size_t at = kTableAt + 4 * c;
        all[at] = 1;
        all[at + 1] = w;
        writeLe16(all, at + 2, static_cast<std::uint16_t>(o));
        o += 2u * w;
    }
    for (std::size_t i = 0; i < 0x10000; ++i)
        all[kBlockAt + i] = static_cast<std::uint8_t>(i * 131 + 7);
    return image;
}

bench::ImageFile& fixture()
{
    static bench::ImageFile f(proportionalImage());
    return f;
}

void BM_ReadProportional65536x16(benchmark::State& state)
{
    FirmwareImage file(fixture().path);
    const GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(file.read(kHeaderAt, 20).bytes));
    CharacterList list;
    FontEntry loadedEntry;
    GlyphTableHeader loadedHeader;
    for (auto _ : state) {
        FontEntry entry;
        entry.raw[0] = 'F';
        entry.raw[21] = 1;
        entry.raw[22] = 1;
        const std::int32_t r = ReadProportionalGlyphs(entry, header, file, list, loadedEntry, loadedHeader);
        if (r != 0 || list.recordCount() != 65536)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(list.recordCount());
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    // What the rows of one read hold on the heap, the list's own memory.
    CharacterList fresh;
    const std::size_t before = mallinfo2().uordblks;
    FontEntry entry;
    entry.raw[0] = 'F';
    entry.raw[21] = 1;
    entry.raw[22] = 1;
    ReadProportionalGlyphs(entry, header, file, fresh, loadedEntry, loadedHeader);
    state.counters["list_heap_MB"] = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReadProportional65536x16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The picture path alone: one 8x16 glyph to its stored form, and back.
void BM_PackedGlyphToStored(benchmark::State& state)
{
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37);
    for (auto _ : state)
        benchmark::DoNotOptimize(packedGlyphToStored(Bytes(bytes, 16), 8, 16));
}
BENCHMARK(BM_PackedGlyphToStored);

void BM_PictureFromStored(benchmark::State& state)
{
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37);
    const QByteArray stored = packedGlyphToStored(Bytes(bytes, 16), 8, 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(pictureFromStored(stored));
}
BENCHMARK(BM_PictureFromStored);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
