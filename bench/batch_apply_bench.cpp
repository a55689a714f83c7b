// The batch program's apply against its extract of the same drawing, at 1,000, 10,000 and 100,000 cells: a
// generated table of which every tenth cell is edited. Processor time, not wall time: the machines are shared.
// Prints its figures; asserts nothing.
//
//   batch_apply_bench [LARGEST]   (default 100000; the drawings go to /tmp)
#include "standin/batch/batch_run.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qv::standin::runBatch;

constexpr long kColumns = 20;
const std::string kDrawing = "/tmp/qv_bench_batch_apply.dxf";
const std::string kEdited = "/tmp/qv_bench_batch_apply.tsv";
const std::string kOutput = "/tmp/qv_bench_batch_apply_out.dxf";

double cpuSecondsSince(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Cells of 10 x 5 in rows of kColumns, each ruled by its own bottom and right line and holding one text; the left
// and top borders run the table's length. Gives the number of rows.
long generate(long cells) {
    const long rows = cells / kColumns;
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

// The extracted cells with every tenth one edited: its text gets a suffix.
std::string editEveryTenthCell(const std::string& tsv) {
    std::string edited;
    edited.reserve(tsv.size() + tsv.size() / 20);
    long field = 0;
    for (const char ch : tsv) {
        if ((ch == '\t' || ch == '\n') && field++ % 10 == 0)
            edited += "-x";
        edited += ch;
    }
    return edited;
}

struct Figures {
    double extract, dryRun, apply;
    int applyExit;
};

Figures measure(long cells) {
    const long rows = generate(cells);
    const std::vector<std::string> window{"--window", "-1", std::to_string(-5.0 * static_cast<double>(rows) - 1),
                                          std::to_string(10.0 * kColumns + 20), "1"};
    const auto run = [&](std::vector<std::string> args, std::string* out) {
        args.insert(args.end(), window.begin(), window.end());
        std::ostringstream stdoutText, stderrText;
        const int code = runBatch(args, stdoutText, stderrText);
        if (out)
            *out = stdoutText.str();
        return code;
    };

    Figures f{};
    std::string tsv;
    std::clock_t start = std::clock();
    run({"extract", kDrawing}, &tsv);
    f.extract = cpuSecondsSince(start);
    std::ofstream(kEdited, std::ios::binary | std::ios::trunc) << editEveryTenthCell(tsv);

    start = std::clock();
    run({"apply", kDrawing, kEdited, "-o", kOutput, "--dry-run"}, nullptr);
    f.dryRun = cpuSecondsSince(start);
    start = std::clock();
    f.applyExit = run({"apply", kDrawing, kEdited, "-o", kOutput}, nullptr);
    f.apply = cpuSecondsSince(start);
    for (const std::string& file : {kDrawing, kEdited, kOutput})
        std::filesystem::remove(file);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::stol(argv[1]) : 100000;
    std::printf("%8s %11s %11s %11s %15s\n", "cells", "extract s", "dry-run s", "apply s", "apply / extract");
    for (long cells = 1000; cells <= largest; cells *= 10) {
        const Figures f = measure(cells);
        std::printf("%8ld %11.3f %11.3f %11.3f %15.2f%s\n", cells, f.extract, f.dryRun, f.apply, f.apply / f.extract,
                    f.applyExit == 0 ? "" : "  (apply failed)");
        std::fflush(stdout);
    }
    return 0;
}
