// The batch program's apply against its extract of the same drawing, at 1,000, 10,000 and 100,000 cells: a
// generated table of which every tenth cell is edited. Processor time, not wall time: the machines are shared.
// Prints its figures; asserts nothing.
//
//   batch_apply_bench [LARGEST]   (default 100000; the drawings go to /tmp)
#include "ruled_table_drawing.h"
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

// A table of kColumns columns (bench/ruled_table_drawing.h); gives the number of rows.
long generate(long cells) {
    const long rows = cells / kColumns;
    qv::bench::writeRuledTable(kDrawing, rows, kColumns);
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
