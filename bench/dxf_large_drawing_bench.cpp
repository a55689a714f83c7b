// Reads and writes a large generated drawing with the stand-in host's DXF reader and writer, and times the reader
// beside a plain line splitter over the same bytes and ezdxf reading the same file. Memory and the first read are
// measured as a user meets them: in a program of their own that reads the drawing once, or extracts a table of
// 12,500 x 20 cells. Prints its figures; asserts nothing.
//
//   dxf_large_drawing_bench [ENTITIES]   (default 500000; the drawings go to /tmp)
#include "ruled_table_drawing.h"
#include "standin/automation/entity_object.h"
#include "standin/batch/batch_run.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace qv::standin;
using Clock = std::chrono::steady_clock;

const std::string kDrawing = "/tmp/qv_bench_large_drawing.dxf";
const std::string kWritten = "/tmp/qv_bench_large_drawing_out.dxf";
const std::string kTable = "/tmp/qv_bench_large_table.dxf";
constexpr long kTableRows = 12500, kTableColumns = 20;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this program: other programs on a shared machine stretch the time on the clock at random, but
// not this.
double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A figure of /proc/self/status in kB, e.g. VmHWM, the most this program has held in memory.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Run in a program of its own: reads the drawing once (or extracts every cell of the table) and prints the time
// it took, how much more memory the program held at its peak than before, and how much of that a read drawing
// holds of its file's pages, which the program shares with the system's file cache.
int measureFresh(const std::string& what, const std::string& file) {
    const long before = statusKilobytes("VmRSS");
    const long fileBefore = statusKilobytes("RssFile");
    long filePages = 0;
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    if (what == "read") {
        const Drawing drawing = readDxfFile(file);
        filePages = statusKilobytes("RssFile") - fileBefore;
    } else {
        const std::string bottom = std::to_string(-5.0 * static_cast<double>(kTableRows) - 1);
        const std::string right = std::to_string(10.0 * kTableColumns + 20);
        std::ofstream nowhere("/dev/null");
        std::ostringstream err;
        if (runBatch({"extract", file, "--window", "-1", bottom, right, "1"}, nowhere, err) != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return 1;
        }
    }
    std::printf("%.4f %.4f %ld %ld\n", secondsSince(start), processorSeconds() - processorStart,
                statusKilobytes("VmHWM") - before, filePages);
    return 0;
}

struct Fresh {
    double wall = -1, processor = -1, peakKilobytes = -1, filePageKilobytes = -1;
};

// Runs this program again to measure reading (or extracting) the file in a fresh process.
Fresh inFreshProcess(const std::string& what, const std::string& file) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    Fresh fresh;
    if (length <= 0)
        return fresh;
    self[length] = '\0';
    const std::string command = std::string("'") + self + "' --fresh " + what + " '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return fresh;
    if (std::fscanf(pipe, "%lf %lf %lf %lf", &fresh.wall, &fresh.processor, &fresh.peakKilobytes,
                    &fresh.filePageKilobytes) != 4)
        fresh = {};
    pclose(pipe);
    return fresh;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample drawing's header, tables and objects around an ENTITIES section of ruled cells with Japanese texts,
// written in pieces so that making it costs the benchmark no memory.
void generate(long entities) {
    const std::string sample = readAll(QV_SAMPLE_DRAWING);
    const std::string sectionStart = "  2\nENTITIES\n";
    const std::size_t bodyBegin = sample.find(sectionStart) + sectionStart.size();
    const std::size_t bodyEnd = sample.find("  0\nENDSEC\n", bodyBegin);
    const std::size_t ownerAt = sample.find("330\n", bodyBegin) + 4;
    const std::string owner = sample.substr(ownerAt, sample.find('\n', ownerAt) - ownerAt);
    const long firstHandle = 0x1000;
    char seed[32];
    std::snprintf(seed, sizeof seed, "%lX", firstHandle + entities);
    std::string head = sample.substr(0, bodyBegin);
    const std::size_t seedAt = head.find("$HANDSEED\n  5\n") + 14;
    head.replace(seedAt, head.find('\n', seedAt) - seedAt, seed);

    std::ofstream out(kDrawing, std::ios::binary | std::ios::trunc);
    out << head;
    std::string chunk;
    char buffer[512];
    for (long i = 0; i < entities; ++i) {
        const double x = static_cast<double>(i % 1000) * 12.5, y = static_cast<double>(i / 1000) * -8.0;
        if (i % 2 == 0)
            std::snprintf(
                buffer, sizeof buffer,
                "  0\nLINE\n  5\n%lX\n330\n%s\n100\nAcDbEntity\n  8\n罫線\n100\nAcDbLine\n 10\n%.4f\n 20\n%.4f\n"
                " 30\n0.0\n 11\n%.4f\n 21\n%.4f\n 31\n0.0\n",
                firstHandle + i, owner.c_str(), x, y, x + 12.5, y);
        else
            std::snprintf(
                buffer, sizeof buffer,
                "  0\nTEXT\n  5\n%lX\n330\n%s\n100\nAcDbEntity\n  8\n文字\n100\nAcDbText\n 10\n%.4f\n 20\n%.4f\n"
                " 30\n0.0\n 40\n3.5\n  1\n部品 No.%ld ﾎﾞﾙﾄ\n  7\nゴシック\n100\nAcDbText\n",
                firstHandle + i, owner.c_str(), x + 2.0, y + 2.25, i);
        chunk += buffer;
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk << sample.substr(bodyEnd);
}

double ezdxfReadSeconds() {
    const std::string command = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
                                "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" " +
                                kDrawing;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    pclose(pipe);
    return seconds;
}

// The least any reader of the file must do: find every line. One search a line, as a plain program would.
std::size_t splitLines(std::string_view bytes) {
    std::size_t lines = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++lines) {
        const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        if (!found)
            break;
        pos = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) + 1;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--fresh")
        return measureFresh(argv[2], argv[3]);
    const long entities = argc > 1 ? std::stol(argv[1]) : 500000;
    auto start = Clock::now();
    generate(entities);
    const double megabytes = static_cast<double>(std::filesystem::file_size(kDrawing)) / (1024.0 * 1024.0);
    std::printf("drawing            %s: %.1f MB, %ld entities (generated in %.2f s)\n", kDrawing.c_str(), megabytes,
                entities, secondsSince(start));
    const double peakBefore = peakMegabytes();

    // Memory first, while the program holds nothing but the drawing read from the file.
    start = Clock::now();
    std::optional<Drawing> drawing(readDxfFile(kDrawing));
    std::printf("read from the file %.3f s, %zu entities\n", secondsSince(start), drawing->entities().size());
    const double peakAfterRead = peakMegabytes();

    start = Clock::now();
    writeDxfFile(*drawing, kWritten);
    std::printf("write unchanged    %.3f s\n", secondsSince(start));

    int edited = 0;
    for (std::size_t i = 0; i < drawing->entities().size() && edited < 1000; ++i) {
        if (drawing->entities()[i].kind != ShapeKind::Text)
            continue;
        EntityObject text(*drawing, drawing->entities()[i].id);
        if (edited % 10 == 0)
            text.Copy();
        else if (edited % 10 == 1)
            text.Delete();
        else
            text.setTextString(u"変更 " + qv::decimal(edited));
        ++edited;
    }
    start = Clock::now();
    writeDxfFile(*drawing, kWritten);
    std::printf("write 1000 edits   %.3f s\n", secondsSince(start));
    const double peak = peakMegabytes();
    std::printf("peak memory        %.0f MB after reading (%.0f MB before), %.0f MB in all: %.2f x the file\n",
                peakAfterRead, peakBefore, peak, peak / megabytes);
    drawing.reset();

    // Speed beside a line splitter over the same bytes in memory, alternating, best of nine each. The ratio is one
    // of processor times, which the other programs of a shared machine leave alone.
    const std::string bytes = readAll(kDrawing);
    constexpr int kRounds = 9;
    struct Best {
        double wall = 1e9, processor = 1e9;
        void take(double w, double p) {
            wall = std::min(wall, w);
            processor = std::min(processor, p);
        }
    } read, split;
    std::size_t lines = 0;
    for (int round = 0; round < kRounds; ++round) {
        start = Clock::now();
        double processorStart = processorSeconds();
        lines = splitLines(bytes);
        split.take(secondsSince(start), processorSeconds() - processorStart);
        std::string copy = bytes;
        start = Clock::now();
        processorStart = processorSeconds();
        const Drawing drawn = readDxf(std::move(copy), kDrawing);
        read.take(secondsSince(start), processorSeconds() - processorStart);
    }
    std::printf("line splitter      %.3f s, processor %.3f s (%.0f MB/s), %zu lines\n", split.wall, split.processor,
                megabytes / split.processor, lines);
    std::printf("read (best)        %.3f s, processor %.3f s (%.0f MB/s): %.0f %% of the line splitter's speed\n",
                read.wall, read.processor, megabytes / read.processor, 100.0 * split.processor / read.processor);

    const Fresh first = inFreshProcess("read", kDrawing);
    std::printf("first read         %.3f s, processor %.3f s (fresh process): %.2f x the best read's processor time\n",
                first.wall, first.processor, first.processor / read.processor);
    std::printf("memory of a read   %.0f MB in a fresh process: %.2f x the file, of which %.2f x the file's own pages "
                "(shared with the file cache)\n",
                first.peakKilobytes / 1024.0, first.peakKilobytes / 1024.0 / megabytes,
                first.filePageKilobytes / 1024.0 / megabytes);
    qv::bench::writeRuledTable(kTable, kTableRows, kTableColumns);
    const double tableMegabytes = static_cast<double>(std::filesystem::file_size(kTable)) / (1024.0 * 1024.0);
    const Fresh extract = inFreshProcess("extract", kTable);
    std::printf("full extract       %ld x %ld table of %.1f MB: %.3f s, processor %.3f s, %.0f MB in a fresh process: "
                "%.2f x the file\n",
                kTableRows, kTableColumns, tableMegabytes, extract.wall, extract.processor,
                extract.peakKilobytes / 1024.0, extract.peakKilobytes / 1024.0 / tableMegabytes);
    std::filesystem::remove(kTable);

    const double ezdxf = ezdxfReadSeconds();
    if (ezdxf > 0)
        std::printf("ezdxf readfile     %.2f s (%.1f MB/s): ours is %.0f x faster\n", ezdxf, megabytes / ezdxf,
                    ezdxf / read.wall);
    else
        std::printf("ezdxf readfile     not measured (/usr/bin/python3 with ezdxf not available)\n");
    std::filesystem::remove(kWritten);
    return 0;
}
