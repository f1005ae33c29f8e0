// "Прочесть" of a proportional variant of 65,536 codes in the font editor
// window, read again over the same variant: while the rows are appended the
// size meter waits, and asks the writer once when the list is whole.
#include "app/FontEditorWindow.h"
#include "base/ByteOrder.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

constexpr std::uint32_t kDirectoryAt = 0x100, kHeaderAt = 0x600, kTableAt = 0x1000, kBlockAt = 0x50000;

// One font "Big": 65,000 glyphs one column wide, 8 high, from 8 in code
// order, the other codes absent: a font the writer accepts.
QByteArray bigFontImage()
{
    QByteArray image(static_cast<qsizetype>(kBlockAt + 0x10000), '\0');
    MutableBytes all(reinterpret_cast<std::uint8_t*>(image.data()), static_cast<std::size_t>(image.size()));
    const std::size_t slot = kDirectoryAt;
    all[slot] = 'B';
    all[slot + 1] = 'i';
    all[slot + 2] = 'g';
    all[slot + 21] = 1; // Mark1
    all[slot + 22] = 1; // Mark2
    writeLe32(all, slot + 32, kHeaderAt);
    all[kHeaderAt + 4] = 8;
    writeLe16(all, kHeaderAt + 8, 0xFFFF);
    writeLe32(all, kHeaderAt + 12, kTableAt);
    writeLe32(all, kHeaderAt + 16, kBlockAt);
    for (std::uint32_t c = 0; c < 65000; ++c) {
        const std::size_t at = kTableAt + 4 * c;
        all[at] = 1;
        all[at + 1] = 1;
        writeLe16(all, at + 2, static_cast<std::uint16_t>(8 + c));
    }
    for (std::size_t i = 8; i < 0x10000; ++i)
        all[kBlockAt + i] = static_cast<std::uint8_t>(i * 131 + 7);
    return image;
}

void readAgainInWindow(benchmark::State& state)
{
    const bench::ImageFile file(bigFontImage());
    QTemporaryDir settings;
    FontEditorWindow window(nullptr, settings.filePath(QStringLiteral("orvane.ini")));
    // Driven through its controls, as the user drives it.
    auto* imageField = window.findChild<FilenameEdit*>(QStringLiteral("FilenameEdit1"));
    auto* offset = window.findChild<HexSpinBox*>(QStringLiteral("seFontTableOffset"));
    auto* readFonts = window.findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* fontList = window.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* readVariant = window.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* meter = window.findChild<QLabel*>(QStringLiteral("Label6"));
    if (!imageField || !offset || !readFonts || !fontList || !readVariant || !meter) {
        state.SkipWithError("a control of the window is missing");
        return;
    }
    imageField->setFileName(file.path);
    offset->setValue(static_cast<int>(kDirectoryAt));
    readFonts->click();
    fontList->setCurrentIndex(0);
    emit fontList->activated(0);
    readVariant->click(); // the variant's entry and header are in place from here on
    const CharacterList& characters = window.fontSession.characters;
    if (characters.recordCount() != 65536 || !meter->text().contains(QStringLiteral("65000")))
        state.SkipWithError("the variant was not read");
    for (auto _ : state) {
        readVariant->click();
        benchmark::DoNotOptimize(characters.recordCount());
    }
}
BENCHMARK(readAgainInWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QApplication>(argc, argv); }
