// harvest over 1,000 generated drawings (a title block of 8 rows by 4 columns each, its texts differing per
// drawing) into a workbook register, at one worker and at one per processor, against reading the same files once
// and against parsing them once. Wall time (the workers are other processes); the machines are shared, so run
// it more than once. Prints its figures; asserts nothing.
//
//   harvest_bench [DRAWINGS]   (default 1000; the drawings go to /tmp/qv_bench_harvest)
#include "standin/batch/batch_run.h"
#include "standin/batch/drawing_workers.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/input_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The whole folder is deleted when main starts and again when it ends, so nothing worth keeping
// may be put in it.
const fs::path kFolder = "/tmp/qv_bench_harvest";
constexpr int kRows = 8, kColumns = 4;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes one drawing as DXF pairs, a group code line and then its value line. The table runs right
// and down from the origin: 9 horizontal and 5 vertical lines across its full size, then one text
// in each of the 32 cells. The number goes into every text, so no two drawings share one.
void generate(const fs::path& path, int number) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n";
    // Counts up once per entity, so handles stay unique within a drawing: the 14 lines take hex
    // 100 to 10D and the 32 texts 10E to 12D.
    long handle = 0x100;
    char buffer[256];
    const auto line = [&](double x1, double y1, double x2, double y2) {
        std::snprintf(buffer, sizeof buffer,
                      "  0\nLINE\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 11\n%.1f\n 21\n%.1f\n", handle++, x1, y1, x2,
                      y2);
        out << buffer;
    };
    for (int r = 0; r <= kRows; ++r)
        line(0, -8.0 * r, 40.0 * kColumns, -8.0 * r);
    for (int c = 0; c <= kColumns; ++c)
        line(40.0 * c, 0, 40.0 * c, -8.0 * kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // The text starts 2 units right of its cell's left edge and 2 above its bottom. Row 1,
            // column 2 spans x 80 to 120 and y -8 to -16, and its text stands at (82, -14).
            std::snprintf(buffer, sizeof buffer,
                          "  0\nTEXT\n  5\n%lX\n  8\n0\n 10\n%.1f\n 20\n%.1f\n 40\n3.0\n  1\nDWG-%05d R%dC%d\n",
                          handle++, 40.0 * c + 2.0, -8.0 * r - 6.0, number, r, c);
            out << buffer;
        }
    out << "  0\nENDSEC\n  0\nEOF\n";
}

// Runs the batch program's entry point in this process and gives the wall seconds of that call
// alone; building the arguments is outside the clock. A failed run is reported on stderr, but its
// time is still returned.
double harvest(const std::vector<std::string>& drawings, int jobs) {
    std::vector<std::string> args{"harvest", "--jobs", std::to_string(jobs), "-o",
                                  (kFolder / "register.xlsx").string()};
    args.insert(args.end(), drawings.begin(), drawings.end());
    std::ostringstream out, err;
    const Clock::time_point start = Clock::now();
    const int code = qv::standin::runBatch(args, out, err);
    const double seconds = secondsSince(start);
    if (code != 0)
        std::fprintf(stderr, "harvest failed (%d): %s%s\n", code, out.str().c_str(), err.str().c_str());
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    fs::remove_all(kFolder);
    fs::create_directories(kFolder);
    std::vector<std::string> drawings;
    for (int i = 0; i < count; ++i) {
        drawings.push_back((kFolder / ("drawing_" + std::to_string(i) + ".dxf")).string());
        generate(drawings.back(), i);
    }

    // The clock starts after all drawings are written, so generating them is not counted.
    Clock::time_point start = Clock::now();
    std::size_t bytes = 0;
    for (const std::string& drawing : drawings)
        bytes += qv::standin::readInputFile(drawing).size();
    const double readOnce = secondsSince(start);

    start = Clock::now();
    // Each file is read again inside this loop, so the figure holds reading plus parsing; parsing
    // alone is roughly this less the first figure.
    for (const std::string& drawing : drawings)
        qv::standin::readDxf(qv::standin::readInputFile(drawing), drawing);
    const double parseOnce = secondsSince(start);

    const int cores = qv::standin::processorCount();
    const double one = harvest(drawings, 1);
    const double all = harvest(drawings, cores);
    std::printf("%d drawings of %d x %d cells, %.1f MB\n", count, kRows, kColumns, static_cast<double>(bytes) / 1e6);
    std::printf("read the files once:          %8.3f s\n", readOnce);
    std::printf("read and parse them once:     %8.3f s\n", parseOnce);
    std::printf("harvest, 1 worker:            %8.3f s  %8.1f drawings/s  %8.1f drawings/s per core\n", one,
                count / one, count / one);
    // The last column divides by the processor count too: 1000 drawings in 2 s on 8 processors
    // print 500 a second and 62.5 per core. Set against the one-worker line, it shows how well the
    // work spreads.
    std::printf("harvest, %d workers:           %8.3f s  %8.1f drawings/s  %8.1f drawings/s per core\n", cores, all,
                count / all, count / all / cores);
    std::printf("harvest, 1 worker, against reading once: %.1f times as long\n", one / readOnce);
    fs::remove_all(kFolder);
}
