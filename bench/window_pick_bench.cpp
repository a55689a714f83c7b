// A window pick over a large generated table: the pick alone, the selection set the tool reads, and the batch
// program's whole extract. Prints its figures; asserts nothing.
//
//   window_pick_bench [ENTITIES]   (default 600000; the drawing goes to /tmp)
#include "host/automation.h"
#include "ruled_table_drawing.h"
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

// A table of kColumns columns (bench/ruled_table_drawing.h); gives the number of rows.
long generate(long entities) {
    // Each cell adds two lines and a text, so a row holds 60 entities: 600000 gives 10000 rows,
    // and the two borders bring the file to 600002. A remainder below one row is dropped.
    const long rows = entities / (3 * kColumns);
    qv::bench::writeRuledTable(kDrawing, rows, kColumns);
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    const long wanted = argc > 1 ? std::stol(argv[1]) : 600000;
    auto start = Clock::now();
    const long rows = generate(wanted);
    // Restarted so that writing the file is not counted as reading it.
    start = Clock::now();
    Drawing drawing = readDxfFile(kDrawing);
    std::printf("drawing            %zu entities, %ld rows x %ld columns (read in %.2f s)\n", drawing.entities().size(),
                rows, kColumns, secondsSince(start));
    // Reaches past the table on every side, so that it encloses all entities: for 10000 rows, x
    // runs from -1 to 220 and y from -50001 to 1.
    const Box window{-1, -5.0 * static_cast<double>(rows) - 1, 10.0 * kColumns + 20, 1};

    start = Clock::now();
    const std::vector<EntityId> taken = pickByWindow(drawing, window);
    std::printf("window             %.3f s, %zu entities\n", secondsSince(start), taken.size());

    std::vector<EntityId> picked;
    start = Clock::now();
    // The second call brings the same ids again, so the held count printed below shows whether
    // repeats were added.
    addToPick(picked, taken, {});
    addToPick(picked, taken, {});
    std::printf("add twice to pick  %.3f s, %zu held\n", secondsSince(start), picked.size());

    // The callback answers a selection request with the ids already picked, so no one has to pick
    // on screen and the window search is not timed again.
    DrawingAutomationServer server(drawing, [&](const Selectable&) { return std::optional(taken); });
    start = Clock::now();
    const auto set = server.activeObject(u"BricscadApp.AcadApplication")->ActiveDocument()->SelectionSets()->Add(u"ss");
    // Group code 0 filters by entity type; the pattern takes TEXT and any type ending in LINE.
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    std::printf("selection set      %.3f s, %d members\n", secondsSince(start), set->Count());

    std::ostringstream tsv, log;
    start = Clock::now();
    // Starts from the file, so this time includes reading the drawing again. The window is the
    // same as above.
    const int code =
        runBatch({"extract", kDrawing, "--window", "-1", std::to_string(-5.0 * static_cast<double>(rows) - 1),
                  std::to_string(10.0 * kColumns + 20), "1"},
                 tsv, log);
    std::printf("batch extract      %.2f s, exit %d, %zu bytes of TSV\n", secondsSince(start), code, tsv.str().size());
    std::filesystem::remove(kDrawing);
    return 0;
}
