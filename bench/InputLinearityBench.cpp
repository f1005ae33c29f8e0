// The readers of files a person hands the tool, at a tenth and at the whole
// of what their limits let through: each should take ten times as long for
// ten times the input, never a hundred. Google Benchmark fits the
// complexity over the sizes (`_BigO`, `_RMS`).
#include "interchange/Bdf.h"
#include "interchange/Csv.h"
#include "interchange/Po.h"
#include "interchange/StringsTransfer.h"
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::transfer;

namespace {

constexpr std::int32_t kStart = 0x100000;

// `count` slots of distinct texts, one after the other.
std::vector<StringSlot> distinctSlots(std::int64_t count)
{
    std::vector<StringSlot> table;
    table.reserve(static_cast<std::size_t>(count));
    std::int32_t at = kStart;
    for (std::int64_t i = 0; i < count; ++i) {
        const QByteArray text = "s" + QByteArray::number(i);
        const auto len = static_cast<std::int32_t>(text.size() + 1);
        table.push_back({at, len, text, false});
        at += len;
    }
    return table;
}

// A PO file of `count` entries as export-strings writes it, every entry
// translated, read and put into the slots it came from.
void BM_PoReadAndImport(benchmark::State& state)
{
    const std::vector<StringSlot> table = distinctSlots(state.range(0));
    const TableArea area{static_cast<std::uint32_t>(kStart), static_cast<std::uint32_t>(table.back().Offset + 16)};
    QByteArray file = exportStrings(table, Format::Po, area, QStringLiteral("bench.bin"), QStringLiteral("ru"),
                                    QStringLiteral("bench"))
                          .content;
    file.replace("msgstr \"\"\n\n", "msgstr \"x\"\n\n");
    const TranslationTable codes;
    for (auto _ : state) {
        const TranslationsRead read = readTranslations(file, QStringLiteral("bench.po"), Format::Po);
        const TranslationsApplied applied =
            applyTranslations(table, read.translations, codes, QStringLiteral("bench.po"), area);
        if (applied.refusal.refused() || applied.translated.size() + 1 < table.size()) {
            state.SkipWithError("the entries did not go into their slots");
            break;
        }
        benchmark::DoNotOptimize(applied.translated.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PoReadAndImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A CSV file of `count` translated records, read and put into the slots.
void BM_CsvReadAndImport(benchmark::State& state)
{
    const std::vector<StringSlot> table = distinctSlots(state.range(0));
    const TableArea area{static_cast<std::uint32_t>(kStart), static_cast<std::uint32_t>(table.back().Offset + 16)};
    QByteArray file = exportStrings(table, Format::Csv, area, {}, {}, {}).content;
    file.replace(",\r\n", ",x\r\n");
    const TranslationTable codes;
    for (auto _ : state) {
        const TranslationsRead read = readTranslations(file, QStringLiteral("bench.csv"), Format::Csv);
        const TranslationsApplied applied =
            applyTranslations(table, read.translations, codes, QStringLiteral("bench.csv"), area);
        if (applied.refusal.refused() || applied.translated.size() + 1 < table.size()) {
            state.SkipWithError("the records did not go into their slots");
            break;
        }
        benchmark::DoNotOptimize(applied.translated.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_CsvReadAndImport)->Arg(26214)->Arg(262144)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A BDF file of one glyph after `count` comment lines: 8 million of them
// fill the 64 MiB a font file may take.
void BM_BdfCommentLines(benchmark::State& state)
{
    QByteArray file = "STARTFONT 2.1\nFONT x\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n";
    file.reserve(file.size() + 8 * state.range(0) + 100);
    for (std::int64_t i = 0; i < state.range(0); ++i)
        file += "COMMENT\n";
    file += "CHARS 1\nSTARTCHAR a\nENCODING 65\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n";
    for (auto _ : state) {
        const bdf::ReadResult read = bdf::read(file);
        if (!read.ok || read.font.glyphs.size() != 1) {
            state.SkipWithError("the font was not read");
            break;
        }
        benchmark::DoNotOptimize(read.font.glyphs.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_BdfCommentLines)->Arg(800000)->Arg(8000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The S-record lines of `bytes` data bytes checked one by one, as verify
// reads them, keeping none.
void BM_SRecordLines(benchmark::State& state)
{
    const QByteArray file = buildSRecordFile({{0, QByteArray(static_cast<qsizetype>(state.range(0)), '\x5A')}});
    for (auto _ : state) {
        SRecordLines lines;
        qsizetype pos = 0;
        std::uint64_t data = 0;
        while (pos < file.size()) {
            qsizetype end = file.indexOf('\n', pos);
            if (end < 0)
                end = file.size();
            lines.line(QByteArrayView(file).sliced(pos, end - pos));
            if (lines.hasRecord() && isDataRecord(lines.record().type))
                data += lines.record().dataLength;
            pos = end + 1;
        }
        if (!lines.ok() || data != static_cast<std::uint64_t>(state.range(0))) {
            state.SkipWithError("the records were not read");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_SRecordLines)->Arg(2 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
