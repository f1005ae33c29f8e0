// Writing back a proportional variant of 65,536 codes, 16 pixels high, as
// "Создать SREC-файл" does: the layout (every picture packed, the character
// table rebuilt), the S-record text, and the whole delivery into an image file
// and a new S-record file.
//
// A variant of 65,536 codes only fits the 16-bit offsets of its character table
// when most codes are absent, as in the phones' large fonts: here every 16th
// code is present, widths 1..12 in turn, 4,096 glyphs in a block of 52 KiB,
// beside a character table of 256 KiB.
#include "fonts/CharacterList.h"
#include "fonts/FontWriter.h"
#include "fonts/GlyphTableReader.h"
#include "image/FlashOutput.h"
#include "srec/SRecordWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

constexpr std::uint32_t kHeaderAt = 0x100, kTableAt = 0x200, kBlockAt = 0x50000;
constexpr std::uint32_t kCount = 65536;

struct Variant {
    QByteArray image;
    FontEntry entry;
    GlyphTableHeader header;
    std::vector<CharRecord> rows;
};

Variant makeVariant()
{
    Variant v;
    v.image = QByteArray(static_cast<qsizetype>(kBlockAt + 0x10000), '\0');
    MutableBytes all(reinterpret_cast<std::uint8_t*>(v.image.data()), static_cast<std::size_t>(v.image.size()));
    all[kHeaderAt + 4] = 16;
    writeLe16(all, kHeaderAt + 8, 0xFFFF);
    writeLe32(all, kHeaderAt + 12, kTableAt);
    writeLe32(all, kHeaderAt + 16, kBlockAt);
    // Glyphs laid from 8 in code order without gaps, the largest offset on the
    // last present code: exactly what the writer lays out again.
    std::uint32_t o = 8;
    for (std::uint32_t c = 0; c < kCount; c += 16) {
        const auto w = static_cast<std::uint8_t>(1 + (c / 16) % 12);
        const std::size_t at = kTableAt + 4 * c;
        all[at] = 1;
        all[at + 1] = w;
        writeLe16(all, at + 2, static_cast<std::uint16_t>(o));
        o += 2u * w;
    }
    for (std::size_t i = 8; i < o; ++i)
        all[kBlockAt + i] = static_cast<std::uint8_t>(i * 131 + 7);

    v.header = GlyphTableHeader::fromBytes(Bytes(all.data() + kHeaderAt, 20));
    const Bytes table(all.data() + kTableAt, 4 * kCount);
    const std::uint16_t size = ProportionalBlockSize(table, kCount, 16);
    v.entry.raw[0] = 'F';
    v.entry.raw[21] = 1;
    v.entry.raw[22] = 1;
    v.entry.setDataSize(size);
    v.rows = ProportionalGlyphRows(v.header, table, Bytes(all.data() + kBlockAt, size));
    return v;
}

const Variant& variant()
{
    static const Variant v = makeVariant();
    return v;
}

void BM_LayoutProportional65536x16(benchmark::State& state)
{
    const Variant& v = variant();
    for (auto _ : state) {
        const FontLayout layout = layoutFont(v.entry, v.header, v.rows);
        if (!layout.ok())
            state.SkipWithError(layout.message().text().toUtf8().constData());
        benchmark::DoNotOptimize(layout.block.data());
    }
}
BENCHMARK(BM_LayoutProportional65536x16)->Unit(benchmark::kMillisecond);

void BM_SRecordsOfProportional65536x16(benchmark::State& state)
{
    const Variant& v = variant();
    const FontLayout layout = layoutFont(v.entry, v.header, v.rows);
    const std::vector<Patch> patches = layout.patches();
    for (auto _ : state)
        benchmark::DoNotOptimize(sRecordFileOf(patches).size());
}
BENCHMARK(BM_SRecordsOfProportional65536x16)->Unit(benchmark::kMillisecond);

// Everything after the save dialog: layout, S-record text, the S-record file
// created new and the two blocks written into the image (both flushed to disk).
void BM_WriteProportional65536x16(benchmark::State& state)
{
    const Variant& v = variant();
    QTemporaryDir dir;
    const QString image = dir.filePath("image.bin");
    const QString srec = dir.filePath("out.s3");
    {
        QFile f(image);
        f.open(QIODevice::WriteOnly);
        f.write(v.image);
    }
    FirmwareImage file(image);
    if (!file.open().ok())
        state.SkipWithError("cannot open the image");
    for (auto _ : state) {
        const FontLayout layout = layoutFont(v.entry, v.header, v.rows);
        const FlashOutcome out = writeFlashOutput(true, file, layout.patches(), srec);
        if (!out.ok())
            state.SkipWithError(out.message().text().toUtf8().constData());
        state.PauseTiming();
        QFile::remove(srec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteProportional65536x16)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
