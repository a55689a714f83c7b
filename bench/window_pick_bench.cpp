// A window pick over a large generated table: the pick alone, the selection set the tool reads, and the batch
// program's whole extract. Prints its figures; asserts nothing.
//
//   window_pick_bench [ENTITIES]   (default 600000; the drawing goes to /tmp)
#include "host/automation.h"
#include "standin/automation/drawing_automation.h"
#include "standin/batch/batch_run.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/dxf_reader.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace qv::standin;
using Clock = std::chrono::steady_clock;

const std::string kDrawing = "/tmp/qv_bench_window_pick.dxf";
constexpr long kColumns = 20;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Cells of 10 x 5 in rows of kColumns, each ruled by its own bottom and right segment and holding one text; the
// left and top borders run the table's length.
long generate(long entities) {
    const long rows = entities / (3 * kColumns);
    std::ofstream out(kDrawing, std::ios::binary | std::ios::trunc);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    long handle = 0x100;
    char buffer[256];
    const auto line = [&](double x1, double y1, double x2, double y2) {
        std::snprintf(buffer, sizeof buffer,
                      "  0\nLINE\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 11\n%.1f\n 21\n%.1f\n", handle++, x1, y1, x2,
                      y2);
        out << buffer;
    };
    line(0, 0, 10.0 * kColumns, 0);
    line(0, 0, 0, -5.0 * static_cast<double>(rows));
    for (long r = 0; r < rows; ++r) {
        const double top = -5.0 * static_cast<double>(r), bottom = top - 5.0;
        for (long c = 0; c < kColumns; ++c) {
            const double left = 10.0 * static_cast<double>(c), right = left + 10.0;
            line(left, bottom, right, bottom);
            line(right, top, right, bottom);
            std::snprintf(buffer, sizeof buffer,
                          "  0\nTEXT\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 40\n2.5\n  1\nR%ldC%ld\n", handle++,
                          left + 1.0, bottom + 1.0, r, c);
            out << buffer;
        }
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    const long wanted = argc > 1 ? std::stol(argv[1]) : 600000;
    auto start = Clock::now();
    const long rows = generate(wanted);
    start = Clock::now();
    Drawing drawing = readDxfFile(kDrawing);
    std::printf("drawing            %zu entities, %ld rows x %ld columns (read in %.2f s)\n", drawing.entities().size(),
                rows, kColumns, secondsSince(start));
    const Box window{-1, -5.0 * static_cast<double>(rows) - 1, 10.0 * kColumns + 20, 1};

    start = Clock::now();
    const std::vector<EntityId> taken = pickByWindow(drawing, window);
    std::printf("window             %.3f s, %zu entities\n", secondsSince(start), taken.size());

    std::vector<EntityId> picked;
    start = Clock::now();
    addToPick(picked, taken, {});
    addToPick(picked, taken, {});
    std::printf("add twice to pick  %.3f s, %zu held\n", secondsSince(start), picked.size());

    DrawingAutomationServer server(drawing, [&](const Selectable&) { return std::optional(taken); });
    start = Clock::now();
    const auto set = server.activeObject(u"BricscadApp.AcadApplication")->ActiveDocument()->SelectionSets()->Add(u"ss");
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    std::printf("selection set      %.3f s, %d members\n", secondsSince(start), set->Count());

    std::ostringstream tsv, log;
    start = Clock::now();
    const int code =
        runBatch({"extract", kDrawing, "--window", "-1", std::to_string(-5.0 * static_cast<double>(rows) - 1),
                  std::to_string(10.0 * kColumns + 20), "1"},
                 tsv, log);
    std::printf("batch extract      %.2f s, exit %d, %zu bytes of TSV\n", secondsSince(start), code, tsv.str().size());
    std::filesystem::remove(kDrawing);
    return 0;
}
