// Times the frames of the Win32 grid window over a table of 100,000 rows and 50 columns in a full-HD view, each
// case three times side by side: the whole view repainted on every change with texts drawn from their characters
// only (glyph indices off), the same with the glyph indices the window keeps and looks up ahead, and with those
// and a scroll that moves the picture on screen and paints only what comes into view. The cases are those of the Qt
// grid's bench: a whole repaint of an unchanged view, scrolling down row by row and across column by column with the
// scroll bar, the same row by row scroll from the program and from the cursor keys, the first page of texts never seen
// before (a jump far down the table), and paging down by the scroll bar and by Page Down, one page right after the
// other as a held key does and with the time between frames a person leaves, in which the window looks texts up ahead
// (that time is not counted; the bench lets it run until the window has nothing left to look up, at most 100 ms).
//
// A frame is timed from the scroll to the end of the repaint the window asks for. The thread's CPU time is
// printed beside the wall time; under wine the system's thread times may come in clock ticks, so the bench
// prints their resolution too. A screen refreshing 120 times a second leaves 8.3 ms a frame, and a frame longer
// than 16.7 ms is one a 60 Hz screen would miss.
#include "frame_bench_grid.h"
#include "ui/win32/fonts.h"
#include "ui/win32/grid_window.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <string>

namespace {

using qv::win32::GridWindow;

constexpr int kRows = qv::bench::kFrameBenchRows;
constexpr int kCols = qv::bench::kFrameBenchCols;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kFrameBudgetMs = 1000.0 / 120;
constexpr double kLongestFrameMs = 1000.0 / 60;

double wallMs() {
    static const double perMs = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

double cpuMs() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e4;
}

// The smallest step the thread's CPU clock takes.
double cpuResolutionMs() {
    const double start = cpuMs();
    double now = start;
    while (now == start)
        now = cpuMs();
    return now - start;
}

struct Frames {
    double average = 0;
    double worst = 0;
    double cpuAverage = 0;
    double cpuWorst = 0;
};

enum class Between { Nothing, IdleTime };

void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Lets the window use the time a person leaves between two frames.
void idle(const GridWindow& window) {
    const double start = wallMs();
    do {
        pump();
    } while (window.shapingAhead() && wallMs() - start < 100);
}

// One frame per step: the step, then the repaint it asks for.
Frames measure(GridWindow& window, int frames, const std::function<void(int)>& step, Between between) {
    idle(window);
    Frames f;
    double total = 0;
    double cpu = 0;
    for (int i = 0; i < frames; ++i) {
        const double start = wallMs();
        const double cpuStart = cpuMs();
        step(i);
        UpdateWindow(window.handle());
        const double frameCpu = cpuMs() - cpuStart;
        const double ms = wallMs() - start;
        cpu += frameCpu;
        total += ms;
        f.cpuWorst = std::max(f.cpuWorst, frameCpu);
        f.worst = std::max(f.worst, ms);
        if (between == Between::IdleTime)
            idle(window);
    }
    f.average = total / frames;
    f.cpuAverage = cpu / frames;
    return f;
}

struct Mode {
    const char* name;
    bool glyphs;
    bool blit;
};
constexpr Mode kModes[] = {{"characters, whole repaint", false, false},
                           {"glyph indices, whole repaint", true, false},
                           {"glyph indices, scroll blit", true, true}};
constexpr std::size_t kModeCount = std::size(kModes);

void report(const char* what, const Frames (&runs)[kModeCount]) {
    std::printf("%s\n", what);
    for (std::size_t m = 0; m < kModeCount; ++m) {
        const Frames& f = runs[m];
        std::printf("    %-30s wall %7.3f avg %8.3f worst, CPU %7.3f avg %7.3f worst%s%s\n", kModes[m].name, f.average,
                    f.worst, f.cpuAverage, f.cpuWorst,
                    f.cpuAverage <= kFrameBudgetMs ? "" : "   CPU OVER 8.3 ms on average",
                    f.worst <= kLongestFrameMs ? "" : "   a frame over 16.7 ms");
    }
    std::fflush(stdout);
}

void key(const GridWindow& window, UINT vk) {
    SendMessageW(window.handle(), WM_KEYDOWN, vk, 1);
    SendMessageW(window.handle(), WM_KEYUP, vk, (1 << 30) | (1u << 31) | 1);
}

// The cursor on the last row in view, so that the next Down scrolls by a row.
void cursorToBottom(qv::StringGrid& grid, int topRow) {
    grid.setTopRow(topRow);
    const int bottom = topRow + grid.VisibleRows() - 1;
    grid.setSelection({3, bottom, 3, bottom});
}

struct Case {
    const char* name;
    int frames;
    // Puts the grid where the case starts; the same for both runs.
    std::function<void()> setUp;
    std::function<void(int)> step;
    Between between = Between::Nothing;
};

} // namespace

// An argument runs only the cases whose names hold it.
int wmain(int argc, wchar_t* argv[]) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    qv::StringGrid grid;
    qv::bench::fillFrameBenchGrid(grid);
    const qv::win32::FontSet fonts{qv::win32::DpiScale()};
    HWND top = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 40, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    GridWindow window(
        top, 1, RECT{0, 0, kWidth, kHeight}, grid, [](const std::function<void()>& f) { f(); }, fonts);
    SetFocus(window.handle());
    pump();
    RECT client{};
    GetClientRect(window.handle(), &client);
    std::printf("grid %d rows x %d columns; view %ld x %ld (%d x %d whole cells); thread CPU clock steps %.3f ms\n",
                kRows, kCols, client.right, client.bottom, grid.VisibleCols(), grid.VisibleRows(), cpuResolutionMs());

    const HWND w = window.handle();
    const auto vscroll = [w](WORD request) { SendMessageW(w, WM_VSCROLL, MAKEWPARAM(request, 0), 0); };
    const auto hscroll = [w](WORD request) { SendMessageW(w, WM_HSCROLL, MAKEWPARAM(request, 0), 0); };
    constexpr int kJumps = 20;
    constexpr int kPages = 200;
    const Case cases[] = {
        {"whole repaint, unchanged", 200, [&] { grid.setTopRow(1); }, [&](int) { InvalidateRect(w, nullptr, FALSE); }},
        {"scroll bar: down one row a frame", 1000, [&] { grid.setTopRow(1); }, [&](int) { vscroll(SB_LINEDOWN); }},
        {"scroll bar: across one column a frame", 200, [&] { grid.setLeftCol(1); },
         [&](int i) { hscroll(i % 8 < 4 ? SB_LINEDOWN : SB_LINEUP); }},
        {"program: down one row a frame", 1000, [&] { grid.setLeftCol(1); }, [&](int i) { grid.setTopRow(3001 + i); }},
        {"cursor keys: down one row a frame", 1000, [&] { cursorToBottom(grid, 6001); },
         [&](int) { key(window, VK_DOWN); }},
        {"first page of unseen texts (jump far down)", kJumps, [] {},
         [&](int i) { grid.setTopRow(20000 + i * (60000 / kJumps)); }},
        {"scroll bar: down one page a frame, held", kPages, [&] { grid.setTopRow(10001); },
         [&](int) { vscroll(SB_PAGEDOWN); }},
        {"scroll bar: down one page a frame, idle between", kPages, [&] { grid.setTopRow(30001); },
         [&](int) { vscroll(SB_PAGEDOWN); }, Between::IdleTime},
        {"Page Down: one page a frame, held", kPages, [&] { cursorToBottom(grid, 50001); },
         [&](int) { key(window, VK_NEXT); }},
        {"Page Down: one page a frame, idle between", kPages, [&] { cursorToBottom(grid, 70001); },
         [&](int) { key(window, VK_NEXT); }, Between::IdleTime},
        {"cursor keys: down one row a frame, idle between", 500, [&] { cursorToBottom(grid, 90001); },
         [&](int) { key(window, VK_DOWN); }, Between::IdleTime},
    };
    for (const Case& c : cases) {
        if (argc > 1 && !std::wcsstr(std::wstring(c.name, c.name + std::strlen(c.name)).c_str(), argv[1]))
            continue;
        Frames runs[kModeCount];
        for (std::size_t m = 0; m < kModeCount; ++m) {
            window.setGlyphCacheEnabled(kModes[m].glyphs);
            window.setScrollBlitEnabled(kModes[m].blit);
            c.setUp();
            UpdateWindow(w);
            runs[m] = measure(window, c.frames, c.step, c.between);
        }
        report(c.name, runs);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::printf("glyph indices kept: %zu texts, about %.2f MiB of at most %.2f MiB; process working set %.1f MiB\n",
                window.glyphCache().size(), static_cast<double>(window.glyphCache().bytes()) / (1 << 20),
                static_cast<double>(window.glyphCache().budget()) / (1 << 20),
                static_cast<double>(memory.WorkingSetSize) / (1 << 20));
    DestroyWindow(top);
    return 0;
}
