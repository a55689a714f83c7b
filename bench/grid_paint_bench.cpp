// Times the frames of the grid widget over a table of 100,000 rows and 50 columns, at the main window's size and
// at a full-HD size: a whole repaint of an unchanged view (as when the window is uncovered), scrolling down row
// by row and across column by column with the scroll bar or the wheel (the widget moves the picture and paints
// only what comes into view), the same row by row scroll coming from the program and from the cursor keys, the
// first page of texts never seen before (a jump far down the table), and paging down by the scroll bar and by
// Page Down, where every text is new. A frame is timed from the scroll to the end of the repaint the widget asks
// for, through the window's own backing store. A screen refreshing 120 times a second leaves 8.3 ms a frame.
//
// Paging is timed twice: one page right after the other, as a held key does, and with the time between frames a
// person leaves, in which the widget shapes the texts next to the view (that time is not counted; the bench waits
// until the widget has nothing left to shape, at most 100 ms). The pictures of the pages ahead are painted on a
// thread of the widget's own, during frames as between them. On a machine shared with other work the wall time
// swings with the load, so the window thread's CPU time, which the frame budget counts, is printed beside it, and
// the whole process's during the frames, that thread's and Qt's own included. The last lines give the shaped
// texts the widget keeps, the pictures its thread painted, and the process's memory.
#include "frame_bench_grid.h"
#include "ui/qt/fonts.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = qv::bench::kFrameBenchRows;
constexpr int kCols = qv::bench::kFrameBenchCols;

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr double kFrameBudgetMs = 1000.0 / 120;

struct Frames {
    double average = 0;
    double worst = 0;
    double cpuAverage = 0;
    double cpuWorst = 0;
    double processCpuAverage = 0;
};

enum class Between { Nothing, IdleTime };

// Lets the widget use the time a person leaves between two frames.
void idle(const qv::qt::GridWidget& widget) {
    QElapsedTimer waited;
    waited.start();
    do
        QCoreApplication::processEvents();
    while (widget.shapingAhead() && waited.elapsed() < 100);
}

// One frame per step: the step, then the repaint it asks for.
template <class Step>
Frames measure(const qv::qt::GridWidget& widget, int frames, Step step, Between between = Between::Nothing) {
    idle(widget);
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
        const double frameCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
        cpu += frameCpu;
        f.cpuWorst = std::max(f.cpuWorst, frameCpu);
        processCpu += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        f.worst = std::max(f.worst, ms);
        if (between == Between::IdleTime)
            idle(widget);
    }
    f.average = total / frames;
    f.cpuAverage = cpu / frames;
    f.processCpuAverage = processCpu / frames;
    return f;
}

void report(const char* what, const Frames& f) {
    std::printf("%-52s wall %7.3f ms/frame average, %7.3f ms worst; CPU %7.3f ms/frame average, %7.3f ms worst "
                "(all threads %7.3f)%s\n",
                what, f.average, f.worst, f.cpuAverage, f.cpuWorst, f.processCpuAverage,
                f.cpuWorst <= kFrameBudgetMs ? "" : "   CPU OVER 8.3 ms");
}

// The cases whose names hold the program's argument, when it is given one; every case without.
const char* only = nullptr;

template <class Measure>
void maybe(const char* what, Measure measure) {
    if (!only || std::strstr(what, only))
        report(what, measure());
}

void press(qv::qt::GridWidget& widget, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &up);
}

// The cursor on the last row in view, so that the next Down scrolls by a row.
void cursorToBottom(qv::StringGrid& grid, int topRow) {
    grid.setTopRow(topRow);
    const int bottom = topRow + grid.VisibleRows() - 1;
    grid.setSelection({3, bottom, 3, bottom});
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void run(qv::StringGrid& grid, qv::qt::GridWidget& widget, int width, int height) {
    widget.resize(width, height);
    grid.setTopRow(1);
    grid.setLeftCol(1);
    grid.setSelection({3, 3, 8, 12});
    const qv::GridGeometry cells = widget.cellGeometry();
    std::printf("viewport %d x %d (%d x %d visible cells)\n", widget.viewport()->width(), widget.viewport()->height(),
                static_cast<int>(cells.columns().size()), static_cast<int>(cells.rows().size()));
    QScrollBar* vertical = widget.verticalScrollBar();
    QScrollBar* horizontal = widget.horizontalScrollBar();
    maybe("  whole repaint, unchanged",
          [&] { return measure(widget, 200, [&](int) { widget.viewport()->update(); }); });
    maybe("  scroll bar: down one row a frame",
          [&] { return measure(widget, 2000, [&](int i) { vertical->setValue(1 + i); }); });
    // Only a few columns lie past a wide view: back and forth across them.
    const int first = horizontal->minimum();
    const int across = std::max(horizontal->maximum() - first, 1);
    maybe("  scroll bar: across one column a frame", [&] {
        return measure(widget, 200, [&](int i) {
            const int k = i % (2 * across);
            horizontal->setValue(first + (k < across ? k + 1 : 2 * across - k - 1));
        });
    });
    horizontal->setValue(first);
    maybe("  program: down one row a frame",
          [&] { return measure(widget, 2000, [&](int i) { grid.setTopRow(3001 + i); }); });
    cursorToBottom(grid, 6001);
    maybe("  cursor keys: down one row a frame",
          [&] { return measure(widget, 2000, [&](int) { press(widget, Qt::Key_Down); }); });
    // Far from anything shown so far, and far apart: every text on the page is new.
    constexpr int kJumps = 20;
    maybe("  first page of unseen texts (jump far down)",
          [&] { return measure(widget, kJumps, [&](int i) { vertical->setValue(20000 + i * (60000 / kJumps)); }); });
    const int page = std::max(cells.wholeScrolledRows(), 1);
    constexpr int kPages = 200;
    maybe("  scroll bar: down one page a frame, held",
          [&] { return measure(widget, kPages, [&](int i) { vertical->setValue(10001 + i * page); }); });
    maybe("  scroll bar: down one page a frame, idle between", [&] {
        return measure(
            widget, kPages, [&](int i) { vertical->setValue(30001 + i * page); }, Between::IdleTime);
    });
    cursorToBottom(grid, 50001);
    maybe("  Page Down: one page a frame, held",
          [&] { return measure(widget, kPages, [&](int) { press(widget, Qt::Key_PageDown); }); });
    cursorToBottom(grid, 70001);
    maybe("  Page Down: one page a frame, idle between", [&] {
        return measure(
            widget, kPages, [&](int) { press(widget, Qt::Key_PageDown); }, Between::IdleTime);
    });
    cursorToBottom(grid, 90001);
    maybe("  cursor keys: down one row a frame, idle between", [&] {
        return measure(
            widget, 500, [&](int) { press(widget, Qt::Key_Down); }, Between::IdleTime);
    });
    std::printf("  shaped texts kept: %zu of at most %zu, about %.2f MiB; process resident %.1f MiB\n",
                widget.preparedTexts().size(), widget.preparedTexts().capacity(),
                static_cast<double>(widget.preparedTexts().bytes()) / (1 << 20),
                static_cast<double>(residentKiB()) / 1024);
    const qv::qt::CellPictureCache& pictures = widget.cellPictures();
    std::printf("  pictures painted ahead on the widget's own thread: %s, %zu used so far; %.1f MiB held ahead "
                "of at most %.0f\n",
                pictures.paintsInWorker() ? "yes" : "no", pictures.paintedByWorker(),
                static_cast<double>(pictures.aheadBytes()) / (1 << 20),
                static_cast<double>(qv::qt::CellPictureCache::kAheadBytes) / (1 << 20));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc > 1)
        only = argv[1];
    qv::qt::installFontSubstitutes();

    qv::StringGrid grid;
    qv::bench::fillFrameBenchGrid(grid);
    qv::qt::GridWidget widget(grid, [](const std::function<void()>& handler) { handler(); });
    widget.setFont(qv::qt::gridFont());
    widget.show();

    std::printf("grid %d rows x %d columns, platform %s\n", kRows, kCols, qPrintable(QApplication::platformName()));
    run(grid, widget, 619, 215);
    run(grid, widget, 1920, 1080);
    return 0;
}
