// Times the frames of the grid widget over a table of 100,000 rows and 50 columns, at the main window's size and
// at a full-HD size: a whole repaint of an unchanged view (as when the window is uncovered), scrolling down row
// by row and across column by column with the scroll bar or the wheel (the widget moves the picture and paints
// only what comes into view), the same row by row scroll coming from the model (as the cursor keys do, a whole
// repaint), and paging down to the end, where every text is new. A frame is timed from the scroll to the end of
// the repaint the widget asks for, through the window's own backing store. Prints milliseconds per frame; a
// frame must stay under 16 ms. On a machine shared with other work the wall time swings with the load, so the
// thread's CPU time is printed beside it, and the whole process's, as Qt hands some work to its own threads.
#include "ui/qt/fonts.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QScrollBar>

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

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Frames {
    double average = 0;
    double worst = 0;
    double cpuAverage = 0;
    double processCpuAverage = 0;
};

// One frame per step: the step, then the repaint it asks for.
template <class Step>
Frames measure(int frames, Step step) {
    QCoreApplication::processEvents();
    Frames f;
    double total = 0;
    double cpu = 0;
    double processCpu = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double processCpuStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        step(i);
        QCoreApplication::processEvents();
        cpu += cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        processCpu += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        f.worst = std::max(f.worst, ms);
    }
    f.average = total / frames;
    f.cpuAverage = cpu / frames;
    f.processCpuAverage = processCpu / frames;
    return f;
}

void report(const char* what, const Frames& f) {
    std::printf("%-44s wall %7.3f ms/frame average, %7.3f ms worst; CPU %7.3f ms/frame (all threads %7.3f)%s\n", what,
                f.average, f.worst, f.cpuAverage, f.processCpuAverage, f.cpuAverage < 16.0 ? "" : "   OVER 16 ms");
}

void run(qv::StringGrid& grid, qv::qt::GridWidget& widget, int width, int height) {
    widget.resize(width, height);
    grid.setTopRow(1);
    grid.setLeftCol(1);
    const qv::GridGeometry cells = widget.cellGeometry();
    std::printf("viewport %d x %d (%d x %d visible cells)\n", widget.viewport()->width(), widget.viewport()->height(),
                static_cast<int>(cells.columns().size()), static_cast<int>(cells.rows().size()));
    QScrollBar* vertical = widget.verticalScrollBar();
    QScrollBar* horizontal = widget.horizontalScrollBar();
    report("  whole repaint, unchanged", measure(200, [&](int) { widget.viewport()->update(); }));
    report("  scroll bar: down one row a frame", measure(2000, [&](int i) { vertical->setValue(1 + i); }));
    // Only a few columns lie past a wide view: back and forth across them.
    const int first = horizontal->minimum();
    const int across = std::max(horizontal->maximum() - first, 1);
    report("  scroll bar: across one column a frame", measure(200, [&](int i) {
               const int k = i % (2 * across);
               horizontal->setValue(first + (k < across ? k + 1 : 2 * across - k - 1));
           }));
    horizontal->setValue(first);
    report("  model (cursor keys): down one row a frame", measure(2000, [&](int i) { grid.setTopRow(1 + i); }));
    const int page = std::max(cells.wholeScrolledRows(), 1);
    report("  down one page a frame, to the end",
           measure(kRows / page, [&](int i) { vertical->setValue(1 + i * page); }));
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
