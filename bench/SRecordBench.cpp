// Turning a block into S3 records, the work behind every "Создать SREC-файл"
// and the string writer. BM_SRecords16MiB is the figure compared with objcopy
// (see README, "S-record speed"); the other sizes show the cost per call.
//
// Run with an argument `--write-srec=PATH --block=BIN`: writes BIN (or a 16 MiB
// block of the benchmark's own bytes) as a new S-record file at PATH, streamed
// through the encoder's fixed buffer into a StreamedFile and flushed to the
// disk as orvane-tool's files are, and exits, so the whole program can be timed side by side with
// objcopy.
#include "srec/SRecordWriter.h"
#include "srec/StreamedFile.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

QByteArray blockOf(std::int64_t size)
{
    QByteArray b(static_cast<qsizetype>(size), '\0');
    std::mt19937 rng(16);
    for (char& c : b)
        c = static_cast<char>(rng() & 0xFF);
    return b;
}

void BM_SRecords(benchmark::State& state)
{
    const QByteArray block = blockOf(state.range(0));
    for (auto _ : state) {
        QByteArray file = orvane::buildSRecordFile({{0, block}});
        benchmark::DoNotOptimize(file.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SRecords)->Arg(64)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// One call of WriteSRecords into a buffer reserved beforehand: no allocation at all.
void BM_WriteSRecordsReserved(benchmark::State& state)
{
    const QByteArray block = blockOf(16 << 20);
    QByteArray file;
    file.reserve(static_cast<qsizetype>(orvane::sRecordBytesFor(3, block.size())));
    for (auto _ : state) {
        file.resize(0);
        orvane::WriteSRecords(file, 3, 0, reinterpret_cast<const std::uint8_t*>(block.constData()),
                              static_cast<std::int32_t>(block.size()));
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}
BENCHMARK(BM_WriteSRecordsReserved)->Unit(benchmark::kMillisecond);

// The streaming encoder on a 16 MiB block into a sink that only touches each
// piece: the encoder's cost with its fixed buffer and no output file.
void BM_SRecordStream16MiB(benchmark::State& state)
{
    const QByteArray block = blockOf(16 << 20);
    for (auto _ : state) {
        std::size_t total = 0;
        orvane::writeSRecordFile({{0, block}}, [&total](const char* data, std::size_t size) {
            benchmark::DoNotOptimize(data[size - 1]);
            total += size;
            return true;
        });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}
BENCHMARK(BM_SRecordStream16MiB)->Unit(benchmark::kMillisecond);

int writeOnce(const char* out, const char* in)
{
    QByteArray block;
    if (in) {
        QFile f(QString::fromLocal8Bit(in));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", in);
            return 1;
        }
        block = f.readAll();
    } else {
        block = blockOf(16 << 20);
    }
    orvane::StreamedFile file;
    if (!file.create(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot create %s: %s\n", out, std::strerror(file.errnum()));
        return 1;
    }
    const bool written = orvane::writeSRecordFile(
        {{0, block}}, [&file](const char* data, std::size_t size) { return file.write(data, size); });
    if (!file.commit() || !written) {
        std::fprintf(stderr, "cannot write %s: %s\n", out, std::strerror(file.errnum()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* out = nullptr;
    const char* in = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-srec=", 13) == 0)
            out = argv[i] + 13;
        else if (std::strncmp(argv[i], "--block=", 8) == 0)
            in = argv[i] + 8;
    }
    if (out)
        return writeOnce(out, in);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
