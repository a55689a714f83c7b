// Grid editing at table sizes beyond what users draw: a large paste with its snapshot, and the drawing queries
// a full repaint of a long table makes.
#include "tests/support/form_fixture.h"
#include "text/zen_han_util.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <span>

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

// One width conversion over a selection of 100 x 100 cells, each holding 20 characters of both widths drawn
// from every class the conversions know, snapshot and event processing included.
void ConvertSelection(benchmark::State& state) {
    auto fx = std::make_unique<FormFixture>();
    qv::TzarnVNTForm& form = fx->form;
    qv::StringGrid& grid = form.StringGrid1;
    constexpr int kSide = 100;
    grid.setColCount(kSide + 1);
    grid.setRowCount(kSide + 1);
    const std::span<const std::u16string_view> tables[] = {qv::zenKana,  qv::hanKana,  qv::zenSuji, qv::hanSuji,
                                                           qv::zenAlpha, qv::hanAlpha, qv::zenKigo, qv::hanKigo};
    std::mt19937 random(7);
    for (int r = 1; r <= kSide; ++r) {
        for (int c = 1; c <= kSide; ++c) {
            qv::UString text;
            for (int k = 0; k < 20; ++k) {
                const auto table = tables[random() % std::size(tables)];
                text += table[random() % table.size()];
            }
            grid.setCell(c, r, text);
        }
    }
    qv::StringGrid original;
    qv::CopyGrid(grid, original);
    grid.setSelection({1, 1, kSide, kSide});
    const std::array<const qv::MenuItemModel*, 10> entries = {&form.N8,  &form.N9,  &form.N11, &form.N12, &form.N13,
                                                              &form.N14, &form.N16, &form.N17, &form.N18, &form.N19};
    const qv::MenuItemModel& entry = *entries[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(qv::toUtf8(entry.Caption()));
    for (auto _ : state) {
        form.N8Click(entry);
        state.PauseTiming();
        qv::CopyGrid(original, grid);
        state.ResumeTiming();
    }
}
BENCHMARK(ConvertSelection)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// One keystroke in the cell editor of an acquired table of 100 or 100,000 cells (20 columns), the cell's pending
// state and the count brought up to date with it: what it costs should not grow with the table.
void TypeIntoOneCell(benchmark::State& state) {
    auto fx = std::make_unique<FormFixture>();
    fx->drawing.recordCalls = false;
    constexpr int kCols = 20;
    const int rows = static_cast<int>(state.range(0)) / kCols;
    const double w = 30, h = 8;
    for (int c = 0; c <= kCols; ++c)
        fx->drawing.addLine({c * w, 0, 0}, {c * w, -rows * h, 0});
    for (int r = 0; r <= rows; ++r)
        fx->drawing.addLine({0, -r * h, 0}, {kCols * w, -r * h, 0});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            fx->drawing.addText(u"T" + qv::decimal(r * kCols + c), 0, {c * w + 2, -r * h - 6, 0}, {});
    fx->acquireAll();
    qv::StringGrid& grid = fx->form.StringGrid1;
    grid.setSelection({3, rows / 2, 3, rows / 2});
    grid.showEditor();
    const qv::UString texts[] = {u"typed", u"type"};
    int k = 0;
    for (auto _ : state)
        grid.editorTextChanged(texts[k++ % 2]);
    state.SetLabel(qv::toUtf8(fx->form.StatusBar1.panel(qv::TzarnVNTForm::kPendingPanel)));
}
BENCHMARK(TypeIntoOneCell)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
