// Exporting a proportional variant of 65,536 codes with 3,500 present glyphs of
// 16 pixels as BDF, as `orvane-tool export-font` does: the variant's rows
// read, made BDF glyphs and the file's text written. With
// ORVANE_BENCH_IMAGE set, the image is also left at that path, for running the
// tool itself beside FontForge on the same glyphs (README).
#include "bench/BenchSupport.h"
#include "fonts/FontRecords.h"
#include "fonts/FontWriter.h"
#include "fonts/VariantReading.h"
#include "image/FirmwareImage.h"
#include "interchange/Bdf.h"
#include "interchange/FontGlyphs.h"
#include "operations/ExportFont.h"
#include "operations/ImportFontFile.h"
#include "operations/ReadVariant.h"
#include "operations/WriteFont.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

constexpr std::uint32_t kDirectoryAt = 0x1000, kHeaderAt = 0x2000, kTableAt = 0x3000, kBlockAt = 0x50000;
constexpr int kPresent = 3500;

// The present codes: printable ASCII, then Cyrillic and Greek-like runs, up to
// 3,500 codes spread over the 16-bit range; widths 5 to 12.
QByteArray variantImage()
{
    QByteArray image(static_cast<qsizetype>(kBlockAt + 0x10000), '\0');
    MutableBytes all(reinterpret_cast<std::uint8_t*>(image.data()), static_cast<std::size_t>(image.size()));
    const char name[] = "Bench16";
    for (std::size_t i = 0; i + 1 < sizeof name; ++i)
        all[kDirectoryAt + i] = static_cast<std::uint8_t>(name[i]);
    all[kDirectoryAt + 21] = 1; // Mark1
    all[kDirectoryAt + 22] = 1; // Mark2
    writeLe32(all, kDirectoryAt + 32, kHeaderAt);
    all[kHeaderAt + 3] = 8;
    all[kHeaderAt + 4] = 16;
    writeLe16(all, kHeaderAt + 8, 0xFFFF);
    writeLe32(all, kHeaderAt + 12, kTableAt);
    writeLe32(all, kHeaderAt + 16, kBlockAt);
    std::uint32_t o = 8;
    int placed = 0;
    for (std::uint32_t c = 0x20; c <= 0xFFFF && placed < kPresent; c += (c < 0x80 ? 1 : 17)) {
        const auto w = static_cast<std::uint8_t>(5 + placed % 8);
        const std::size_t at = kTableAt + 4 * c;
        all[at] = 1;
        all[at + 1] = w;
        writeLe16(all, at + 2, static_cast<std::uint16_t>(o));
        o += 2u * w;
        ++placed;
    }
    for (std::size_t i = 8; i < o; ++i)
        all[kBlockAt + i] = static_cast<std::uint8_t>(i * 131 + 7);
    return image;
}

bench::ImageFile& fixture()
{
    static bench::ImageFile f(variantImage(), QString::fromLocal8Bit(qgetenv("ORVANE_BENCH_IMAGE")));
    return f;
}

VariantRead readFixture()
{
    FirmwareImage file(fixture().path);
    const GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(file.read(kHeaderAt, 20).bytes));
    const FontEntry entry = FontEntry::fromBytes(bytesOf(file.read(kDirectoryAt, FontEntry::kSize).bytes));
    return readVariantWithHeader(file, entry, kHeaderAt, header, RowsWanted::Drawn);
}

bdf::Font fixtureBdf(const VariantRead& read)
{
    return tool::variantToBdf(QStringLiteral("Bench16"), 0, QStringLiteral("image.bin"), read.header, read.rows);
}

// The whole of the tool's work, from the image file to the BDF text.
void BM_ExportFont3500x16(benchmark::State& state)
{
    std::size_t bdfBytes = 0;
    int glyphs = 0;
    for (auto _ : state) {
        const VariantRead read = readFixture();
        if (!read.filled())
            state.SkipWithError("read failed");
        const bdf::Font font = fixtureBdf(read);
        const QByteArray text = bdf::write(font);
        bdfBytes = static_cast<std::size_t>(text.size());
        glyphs = static_cast<int>(font.glyphs.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["glyphs"] = glyphs;
    state.counters["bdf_KB"] = static_cast<double>(bdfBytes) / 1024.0;
}
BENCHMARK(BM_ExportFont3500x16)->Unit(benchmark::kMillisecond);

// Its three steps apart: the rows read, the rows made glyphs, the glyphs written.
void BM_ExportStepRead(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readFixture().rows.data());
}
BENCHMARK(BM_ExportStepRead)->Unit(benchmark::kMillisecond);

void BM_ExportStepGlyphs(benchmark::State& state)
{
    const VariantRead read = readFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixtureBdf(read).glyphs.data());
}
BENCHMARK(BM_ExportStepGlyphs)->Unit(benchmark::kMillisecond);

void BM_ExportStepText(benchmark::State& state)
{
    const bdf::Font font = fixtureBdf(readFixture());
    for (auto _ : state)
        benchmark::DoNotOptimize(bdf::write(font).data());
}
BENCHMARK(BM_ExportStepText)->Unit(benchmark::kMillisecond);

// import-font's work on the same glyphs, back into the variant: the BDF text
// read, the rows of the codes the character table holds read (as the tool
// reads them), the glyphs placed, the font laid out.
VariantRead readRows(RowsWanted wanted)
{
    FirmwareImage file(fixture().path);
    const GlyphTableHeader header = GlyphTableHeader::fromBytes(bytesOf(file.read(kHeaderAt, 20).bytes));
    const FontEntry entry = FontEntry::fromBytes(bytesOf(file.read(kDirectoryAt, FontEntry::kSize).bytes));
    return readVariantWithHeader(file, entry, kHeaderAt, header, wanted);
}

const QByteArray& fixtureBdfText()
{
    static const QByteArray text = bdf::write(fixtureBdf(readFixture()));
    return text;
}

void BM_ImportFont3500x16(benchmark::State& state)
{
    const QByteArray& text = fixtureBdfText();
    for (auto _ : state) {
        const bdf::ReadResult parsed = bdf::read(text);
        VariantRead read = readRows(RowsWanted::Stored);
        const tool::GlyphImport imported =
            tool::importBdfGlyphs(parsed.font, read.header, read.rows, tool::AbsentCodes::Blank);
        if (imported.replaced != kPresent)
            state.SkipWithError("import failed");
        const FontLayout layout = layoutFont(read.entry, read.header, read.rows, nullptr);
        benchmark::DoNotOptimize(layout.ok());
    }
}
BENCHMARK(BM_ImportFont3500x16)->Unit(benchmark::kMillisecond);

// Its steps apart: the BDF text read, the rows read (every code, as the
// windows read them, and the stored ones), the glyphs placed, the font laid
// out and its S-record text.
void BM_ImportStepBdf(benchmark::State& state)
{
    const QByteArray& text = fixtureBdfText();
    for (auto _ : state)
        benchmark::DoNotOptimize(bdf::read(text).font.glyphs.data());
}
BENCHMARK(BM_ImportStepBdf)->Unit(benchmark::kMillisecond);

void BM_ImportStepRows(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(RowsWanted::Every).rows.data());
}
BENCHMARK(BM_ImportStepRows)->Unit(benchmark::kMillisecond);

void BM_ImportStepStoredRows(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(RowsWanted::Stored).rows.data());
}
BENCHMARK(BM_ImportStepStoredRows)->Unit(benchmark::kMillisecond);

void BM_ImportStepPlace(benchmark::State& state)
{
    const bdf::ReadResult parsed = bdf::read(fixtureBdfText());
    const VariantRead read = readRows(RowsWanted::Stored);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CharRecord> rows = read.rows;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            tool::importBdfGlyphs(parsed.font, read.header, rows, tool::AbsentCodes::Blank).replaced);
    }
}
BENCHMARK(BM_ImportStepPlace)->Unit(benchmark::kMillisecond);

void BM_ImportStepLayout(benchmark::State& state)
{
    const bdf::ReadResult parsed = bdf::read(fixtureBdfText());
    VariantRead read = readRows(RowsWanted::Stored);
    tool::importBdfGlyphs(parsed.font, read.header, read.rows, tool::AbsentCodes::Blank);
    for (auto _ : state) {
        const FontLayout layout = layoutFont(read.entry, read.header, read.rows, nullptr);
        benchmark::DoNotOptimize(sRecordFileOf(layout.patches()).data());
    }
}
BENCHMARK(BM_ImportStepLayout)->Unit(benchmark::kMillisecond);

// The whole of import-font but the process: the operations the tool runs,
// from the image and the BDF file to the S-record file (the image left as it
// was), in a folder on tmpfs when there is one.
void BM_ImportFontOperations(benchmark::State& state)
{
    QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/orvane-bench.XXXXXX")
                                                                : QString());
    const QString bdfPath = dir.filePath(QStringLiteral("o.bdf"));
    const QString srecPath = dir.filePath(QStringLiteral("o.s3"));
    {
        // The file export-font writes of the variant, as the tool's run
        // beside FontForge imports it: Unicode, codes past 0xFF as ENCODING -1.
        const VariantRead read = readFixture();
        ops::ExportFontRequest request;
        request.fontName = QStringLiteral("Bench16");
        request.imageName = QStringLiteral("v.bin");
        request.header = read.header;
        request.blockSize = read.entry.DataSize();
        request.rows = read.rows;
        const QByteArray text = ops::exportFont(request).bytes;
        QFile f(bdfPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            state.SkipWithError("cannot write the BDF file");
    }
    for (auto _ : state) {
        ops::ReadVariantRequest read;
        read.imagePath = fixture().path;
        read.directoryOffset = kDirectoryAt;
        read.rows = RowsWanted::Stored;
        ops::VariantReadOutcome variant = ops::readVariant(read);
        ops::ImportFontFileRequest request;
        request.path = bdfPath;
        request.header = variant.header;
        request.rows = std::move(variant.rows);
        request.blankRowsLeftOut = true;
        ops::FixedAnswers questions(false);
        ops::ImportFontFileOutcome imported = ops::importFontFile(std::move(request), questions);
        if (imported.imported != kPresent)
            state.SkipWithError("import failed");
        ops::FontWriteGuard guard;
        guard.areas.directoryOffset = kDirectoryAt;
        guard.headerOffset = variant.headerOffset;
        guard.sRecordPath = srecPath;
        ops::DeliveryRequest delivery;
        delivery.sRecordPath = srecPath;
        delivery.updateImage = false;
        delivery.replaceSRecord = true;
        const ops::FontWriteOutcome written =
            ops::writeFont(variant.entry, variant.header, imported.rows, variant.image, delivery, nullptr, &guard);
        if (written.refused())
            state.SkipWithError("write refused");
    }
}
BENCHMARK(BM_ImportFontOperations)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QGuiApplication>(argc, argv); }
