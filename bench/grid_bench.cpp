// Grid editing at table sizes beyond what users draw: a large paste with its snapshot, and the drawing queries
// a full repaint of a long table makes.
#include "tests/support/form_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using qv::testing::FormFixture;

// A block of 1,000 lines by 20 fields pasted over 10,000 rows, so it is written ten times.
void PasteRepeatedBlock(benchmark::State& state) {
    auto fx = std::make_unique<FormFixture>();
    qv::StringGrid& grid = fx->form.StringGrid1;
    grid.setColCount(21);
    grid.setRowCount(10'001);
    qv::UString block;
    for (int line = 0; line < 1'000; ++line)
        for (int field = 0; field < 20; ++field)
            block += qv::decimal(line * 100 + field) + (field < 19 ? u"\t" : u"\r\n");
    fx->platform.clipboard = block;
    grid.setSelection({1, 1, 20, 10'000});
    for (auto _ : state)
        fx->form.PasteClipboard(grid, fx->form.StringGrid2);
    benchmark::DoNotOptimize(grid.cell(20, 10'000));
}
BENCHMARK(PasteRepeatedBlock)->Unit(benchmark::kMillisecond);

// Every cell of a 100,000 x 20 table asks whether its column is greyed; half the columns have an object id
// only in their last row, the worst case for a scan from the top.
void DrawQueriesOverALongTable(benchmark::State& state) {
    auto fx = std::make_unique<FormFixture>();
    qv::TzarnVNTForm& form = fx->form;
    qv::StringGrid& grid = form.StringGrid1;
    constexpr int kRows = 100'000;
    constexpr int kCols = 20;
    grid.setColCount(kCols + 1);
    grid.setRowCount(kRows + 1);
    for (int c = 1; c <= kCols; c += 2)
        grid.setObject(c, kRows, c);
    for (auto _ : state) {
        int greyed = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                greyed += form.ColumnHasObject(c) ? 0 : 1;
        benchmark::DoNotOptimize(greyed);
    }
}
BENCHMARK(DrawQueriesOverALongTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
