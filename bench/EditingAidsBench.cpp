// The editing aids run on every post of the character list (the size meter,
// the undo history) or on a whole variant at once (the PNG sheet): their cost
// per post and per variant.
#include "base/EditHistory.h"
#include "fonts/CharacterList.h"
#include "fonts/FontRecords.h"
#include "fonts/FontSheet.h"
#include "fonts/FontWriter.h"
#include "fonts/StoredPicture.h"
#include "operations/WriteFont.h"
#include "string_editor/StringPreview.h"
#include "widgets/UndoDocument.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// A proportional variant of `count` codes, 16 high, widths 4-11, laid from 8.
void fillVariant(CharacterList& list, int count)
{
    std::int32_t offset = 8;
    for (int code = 0; code < count; ++code) {
        const int w = 4 + code % 8;
        QImage p(w, 16, QImage::Format_RGB32);
        p.fill(kBackground);
        for (int y = 0; y < 16; y += 3)
            p.setPixel(code % w, y, kInk);
        CharRecord r;
        r.Index = code;
        r.Offset = offset;
        r.Data = pictureToStored(p);
        r.CharCode = codeText(code);
        r.CharWidth = w;
        r.CharHeight = 16;
        r.CharPresent = 1;
        list.appendAndPost(r);
        offset += w * 2;
    }
}

FontEntry proportionalEntry()
{
    std::uint8_t raw[FontEntry::kSize] = {};
    raw[21] = 1; // Mark1
    return FontEntry::fromBytes(Bytes(raw, sizeof raw));
}

GlyphTableHeader proportionalHeader(int lastCode)
{
    std::uint8_t raw[GlyphTableHeader::kSize] = {};
    raw[4] = 16;
    raw[8] = static_cast<std::uint8_t>(lastCode & 0xFF);
    raw[9] = static_cast<std::uint8_t>(lastCode >> 8);
    raw[12] = 0x40; // character table offset
    raw[16] = 0x80; // glyph block offset
    return GlyphTableHeader::fromBytes(Bytes(raw, sizeof raw));
}

// What the size meter computes after each post.
void meterPerPost(benchmark::State& state)
{
    CharacterList list;
    const int count = static_cast<int>(state.range(0));
    fillVariant(list, count);
    const FontEntry entry = proportionalEntry();
    const GlyphTableHeader header = proportionalHeader(count - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(measureFont(entry, header, list.records()).total);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(meterPerPost)->Arg(256)->Arg(65536);

// A proportional variant of 65,536 codes, 8 high, that the writer accepts:
// 65,000 glyphs one column wide from 8, the rest absent, the last glyph kept.
// Its verdict is reached only after every row was walked.
void fillWritableVariant(CharacterList& list)
{
    for (int code = 0; code < 65536; ++code) {
        CharRecord r;
        r.Index = code;
        const bool present = code < 65000;
        r.Offset = present ? 8 + code : 0;
        r.CharWidth = present ? 1 : 0;
        r.CharHeight = 8;
        r.CharPresent = present ? 1 : 0;
        r.CharCode = codeText(code);
        list.appendAndPost(r);
    }
}

// What the size meter asks after each post: the writer's whole verdict.
void meterVerdictPerPost(benchmark::State& state)
{
    CharacterList list;
    const int count = static_cast<int>(state.range(0));
    if (count == 65536)
        fillWritableVariant(list);
    else
        fillVariant(list, count);
    FontEntry entry = proportionalEntry();
    GlyphTableHeader header = proportionalHeader(count - 1);
    if (count == 65536)
        header.raw[4] = 8;
    // The block as read ends with the kept glyph.
    entry.setDataSize(static_cast<std::uint16_t>(measureFont(entry, header, list.records()).available));
    if (!ops::checkFontWrite(entry, header, list.records()).done())
        state.SkipWithError("the writer refuses the bench's variant");
    for (auto _ : state)
        benchmark::DoNotOptimize(ops::checkFontWrite(entry, header, list.records()).layout.total);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(meterVerdictPerPost)->Arg(256)->Arg(65536);

// One post of a changed row with the history watching, then its undo and redo.
void postUndoRedo(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    auto* history = new EditHistory(&list);
    QImage p(9, 16, QImage::Format_RGB32);
    p.fill(kBackground);
    const QByteArray other = pictureToStored(p);
    for (auto _ : state) {
        list.editRow(65, [&](CharRecord& r) { r.Data = other; });
        history->undo();
        history->redo();
        history->undo();
    }
}
BENCHMARK(postUndoRedo);

// A 256-row step (a whole range fill) recorded and undone.
void wholeFillStep(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    auto* history = new EditHistory(&list);
    for (auto _ : state) {
        {
            const EditHistory::Step step(list, QStringLiteral("fill"));
            for (int row = 0; row < 256; ++row)
                list.editRow(row, [](CharRecord& r) { r.CharWidth += 1; });
        }
        history->undo();
    }
}
BENCHMARK(wholeFillStep)->Unit(benchmark::kMicrosecond);

// The same two through a window's undo stack (QUndoCommands, a macro).
void postUndoRedoOnStack(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    UndoDocument document(list);
    QImage p(9, 16, QImage::Format_RGB32);
    p.fill(kBackground);
    const QByteArray other = pictureToStored(p);
    for (auto _ : state) {
        list.editRow(65, [&](CharRecord& r) { r.Data = other; });
        document.undo();
        document.redo();
        document.undo();
    }
}
BENCHMARK(postUndoRedoOnStack);

void wholeFillStepOnStack(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    UndoDocument document(list);
    for (auto _ : state) {
        {
            const EditRecorder::Step step(list, QStringLiteral("fill"));
            for (int row = 0; row < 256; ++row)
                list.editRow(row, [](CharRecord& r) { r.CharWidth += 1; });
        }
        document.undo();
    }
}
BENCHMARK(wholeFillStepOnStack)->Unit(benchmark::kMicrosecond);

void sheet256(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildFontSheet(list.records()).width());
}
BENCHMARK(sheet256)->Unit(benchmark::kMillisecond);

// The item editor's preview of a full 100-character string, per keystroke.
void preview100(benchmark::State& state)
{
    CharacterList list;
    fillVariant(list, 256);
    const TranslationTable table;
    const QString text = QString(QStringLiteral("Сообщение отправлено. ")).repeated(5).left(100);
    for (auto _ : state) {
        const StringPreview p = previewString(text, table, &list, 0);
        benchmark::DoNotOptimize(drawStringPreview(p, list, 2).width());
    }
}
BENCHMARK(preview100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
