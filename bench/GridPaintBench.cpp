// Painting one screen of the character grid's rows: the picture column through
// its delegate (pictures made from the packed glyphs of the rows shown) and the
// text columns, at the grid's own size and with the picture magnified 8 times.
// Each iteration scrolls to another place of a 65,536-code variant, so the
// pictures of the rows shown are new to the delegate.
#include "bench/BenchSupport.h"
#include "fonts/CharacterList.h"
#include "widgets/GridLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

void fillVariant(CharacterList& list)
{
    list.disableControls();
    for (int code = 0; code < 65536; ++code) {
        CharRecord r;
        r.Index = code;
        r.CharCode = codeText(code);
        r.CharWidth = 1 + code % 16;
        r.CharHeight = 16;
        r.CharPresent = 1;
        r.GlyphWidth = r.CharWidth;
        r.Glyph = QByteArray(2 * r.CharWidth, static_cast<char>(code * 131 + 7));
        list.appendAndPost(r);
    }
    list.enableControls();
}

void paintScreen(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    CharacterList list;
    fillVariant(list);
    QTableView grid;
    grid.setModel(&list);
    applyGridLook(&grid, 2);
    grid.setItemDelegateForColumn(CharacterList::ColData, new PictureDelegate(&grid));
    grid.setColumnHidden(CharacterList::ColOffset, true);
    // A 1920 x 1080 screen: at 8x the grid shows an eighth of it each way, magnified.
    grid.resize(1920 / scale, 1080 / scale);
    grid.show();
    QImage screen(grid.viewport()->size() * scale, QImage::Format_RGB32);
    int top = 0;
    int rows = 0;
    for (auto _ : state) {
        top = (top + 977) % 65000; // somewhere else every time: nothing cached
        grid.scrollTo(list.index(top, 0), QAbstractItemView::PositionAtTop);
        QPainter painter(&screen);
        painter.scale(scale, scale);
        grid.viewport()->render(&painter);
        painter.end();
        rows = grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1;
    }
    state.counters["rows_per_screen"] = rows;
}
BENCHMARK(paintScreen)->ArgName("scale")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return orvane::bench::runBenchmarks<QApplication>(argc, argv); }
