// Times painting the grid widget over a table of 100,000 rows and 50 columns: a full viewport at the main
// window's size and at a full-HD size, scrolling down through the table row by row and page by page, and
// across it column by column. Prints milliseconds per frame; a frame must stay under 16 ms. On a machine shared
// with other work the wall time swings with the load, so the thread's CPU time is printed beside it.
#include "ui/qt/fonts.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kCols = 50;

void fill(qv::StringGrid& grid) {
    grid.beginUpdate();
    grid.setColCount(kCols);
    grid.setRowCount(kRows);
    for (int r = 0; r < kRows; ++r) {
        grid.setCell(0, r, qv::decimal(r));
        for (int c = 1; c < kCols; ++c)
            grid.setCell(c, r, c % 3 == 0 ? u"配管継手" + qv::decimal(r) : u"T" + qv::decimal(r * kCols + c));
    }
    grid.setSelection({3, 3, 8, 12});
    grid.endUpdate();
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Frames {
    double average = 0;
    double worst = 0;
    double cpuAverage = 0;
};

// Renders one frame per step through the widget's own paint handler.
template <class Step>
Frames measure(qv::qt::GridWidget& widget, int frames, Step step) {
    QImage target(widget.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Frames f;
    double total = 0;
    double cpu = 0;
    for (int i = 0; i < frames; ++i) {
        step(i);
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        widget.viewport()->render(&target);
        cpu += threadCpuMs() - cpuStart;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        f.worst = std::max(f.worst, ms);
    }
    f.average = total / frames;
    f.cpuAverage = cpu / frames;
    return f;
}

void report(const char* what, const Frames& f) {
    std::printf("%-44s wall %7.3f ms/frame average, %7.3f ms worst; CPU %7.3f ms/frame%s\n", what, f.average, f.worst,
                f.cpuAverage, f.cpuAverage < 16.0 ? "" : "   OVER 16 ms");
}

void run(qv::StringGrid& grid, qv::qt::GridWidget& widget, int width, int height) {
    widget.resize(width, height);
    grid.setTopRow(1);
    grid.setLeftCol(1);
    const qv::GridGeometry cells = widget.cellGeometry();
    std::printf("viewport %d x %d (%d x %d visible cells)\n", widget.viewport()->width(), widget.viewport()->height(),
                static_cast<int>(cells.columns().size()), static_cast<int>(cells.rows().size()));
    report("  full viewport, unchanged", measure(widget, 200, [](int) {}));
    report("  scroll down one row a frame", measure(widget, 2000, [&](int i) { grid.setTopRow(1 + i); }));
    const int page = std::max(cells.wholeScrolledRows(), 1);
    report("  scroll down one page a frame, to the end",
           measure(widget, kRows / page, [&](int i) { grid.setTopRow(1 + i * page); }));
    report("  scroll across one column a frame", measure(widget, kCols - 1, [&](int i) { grid.setLeftCol(1 + i); }));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::qt::installFontSubstitutes();

    qv::StringGrid grid;
    fill(grid);
    qv::qt::GridWidget widget(grid, [](const std::function<void()>& handler) { handler(); });
    widget.setFont(qv::qt::gridFont());
    widget.show();

    std::printf("grid %d rows x %d columns, platform %s\n", kRows, kCols, qPrintable(QApplication::platformName()));
    run(grid, widget, 619, 215);
    run(grid, widget, 1920, 1080);
    return 0;
}
