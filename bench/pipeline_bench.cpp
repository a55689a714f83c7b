// Times the table pipeline on a large table drawn one closed polyline per cell, at two sizes ten times apart,
// and prints the figures and how the cost grows. Processor time, not wall time: the machines are shared.
#include "table/cell_placement.h"
#include "table/grid_lines.h"
#include "tests/support/form_fixture.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

struct Clock {
    using time_point = std::clock_t;
    static time_point now() { return std::clock(); }
};

double msSince(Clock::time_point start) {
    return 1000.0 * static_cast<double>(Clock::now() - start) / CLOCKS_PER_SEC;
}

struct Figures {
    double acquisition, detection, fill, update;
};

Figures measure(int rows, int cols) {
    auto fx = std::make_unique<qv::testing::FormFixture>();
    fx->drawing.recordCalls = false;
    const double w = 30, h = 8;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double x = c * w, y = -r * h;
            fx->drawing.addPolyline({x, y, x + w, y, x + w, y - h, x, y - h}, true);
            fx->drawing.addText(u"T" + qv::decimal(r * cols + c), 0, {x + 2, y - 6, 0}, {});
        }
    }
    qv::TzarnVNTForm& form = fx->form;
    fx->drawing.scriptPick(fx->drawing.ids());

    auto start = Clock::now();
    form.Button1Click();
    Figures f{};
    f.acquisition = msSince(start);

    // Detection and fill again on their own, on the lists just read; the best of three runs, since nothing
    // changes between them.
    f.detection = f.fill = 1e300;
    for (int run = 0; run < 3; ++run) {
        qv::DrawingData data;
        data.LineList = form.data.LineList;
        data.TextList = form.data.TextList;
        auto start = Clock::now();
        qv::ClassifySegments(data.LineList, 0.1, data.ColEdges, data.RowEdges);
        qv::SortAndMergeEdges(0.1, data.ColEdges, data.RowEdges);
        f.detection = std::min(f.detection, msSince(start));
        qv::StringGrid grid;
        start = Clock::now();
        qv::FillMainGrid(grid, data, [](const qv::UString& s) { return 7 * static_cast<int>(s.size()); });
        f.fill = std::min(f.fill, msSince(start));
    }

    int changed = 0;
    for (int r = 1; r < form.StringGrid1.RowCount() && changed < 5000 * rows / 1000; ++r)
        for (int c = 1; c < form.StringGrid1.ColCount() && changed < 5000 * rows / 1000; c += 10, ++changed)
            form.StringGrid1.setCell(c, r, u"changed");
    const auto updateStart = Clock::now();
    form.Button2Click();
    f.update = msSince(updateStart);
    std::printf("%6d x %2d: %zu segments, %zu texts; %s\n", rows, cols, form.data.LineList.size(),
                form.data.TextList.size(), qv::toUtf8(form.Memo1.Lines().back()).c_str());
    return f;
}

void print(const char* what, double small, double large, double target) {
    std::printf("%-12s %9.1f ms (target %5.0f ms)   x10 table: %9.1f ms, ratio %.1f\n", what, small, target, large,
                large / small);
}

} // namespace

int main(int argc, char** argv) {
    // "--small" measures only the 1,000-row table.
    const bool smallOnly = argc > 1 && std::string(argv[1]) == "--small";
    const Figures small = measure(1000, 50);
    const Figures large = smallOnly ? small : measure(10000, 50);
    print("acquisition", small.acquisition, large.acquisition, 500);
    print("detection", small.detection, large.detection, 100);
    print("fill", small.fill, large.fill, 100);
    print("update", small.update, large.update, 100);
    std::printf("detection + fill: %.1f ms (target 100 ms)\n", small.detection + small.fill);
    return 0;
}
