// Drawings made to hang a careless reader, through the batch program's pipeline: many texts stacked in one cell
// (extract, which notes every hidden text in the cell), and a reference text carrying many application groups
// (apply a new text in its column, which copies it, and write the drawing). Prints processor time at two sizes
// ten times apart and how the cost grows; linear work grows about tenfold.
#include "standin/batch/batch_table.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

namespace {

using namespace qv;
using namespace qv::standin;

double secondsSince(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

std::string tag(int code, const std::string& value) {
    const std::string number = std::to_string(code);
    return std::string(3 - number.size(), ' ') + number + "\n" + value + "\n";
}

std::string line(double x1, double y1, double x2, double y2) {
    return tag(0, "LINE") + tag(8, "0") + tag(10, std::to_string(x1)) + tag(20, std::to_string(y1)) +
           tag(11, std::to_string(x2)) + tag(21, std::to_string(y2));
}

// A table of one column and the given rows, ten units a cell, ruled by lines; entities come after the rules.
std::string drawing(int rows, const std::string& entities) {
    std::string out = tag(0, "SECTION") + tag(2, "HEADER") + tag(9, "$ACADVER") + tag(1, "AC1015") +
                      tag(9, "$DWGCODEPAGE") + tag(3, "ANSI_1252") + tag(0, "ENDSEC") + tag(0, "SECTION") +
                      tag(2, "ENTITIES");
    for (int r = 0; r <= rows; ++r)
        out += line(0, -10.0 * r, 40, -10.0 * r);
    out += line(0, 0, 0, -10.0 * rows) + line(40, 0, 40, -10.0 * rows);
    return out + entities + tag(0, "ENDSEC") + tag(0, "EOF");
}

std::string text(double y, const std::string& value, const std::string& groups = {}) {
    return tag(0, "TEXT") + groups + tag(8, "0") + tag(10, "2") + tag(20, std::to_string(y)) + tag(40, "2.5") +
           tag(1, value);
}

double stackedTexts(int count) {
    std::string texts;
    for (int i = 0; i < count; ++i)
        texts += text(-6, "T" + std::to_string(i));
    Drawing read = readDxf(drawing(1, texts), "stacked.dxf");
    std::ostringstream messages;
    const std::clock_t start = std::clock();
    BatchTable table(std::move(read), std::nullopt, std::nullopt, messages);
    table.acquire(messages);
    const TsvRows cells = table.dataCells();
    const double seconds = secondsSince(start);
    if (cells.size() != 1)
        std::printf("unexpected grid of %zu rows\n", cells.size());
    return seconds;
}

double groupedReference(int groups) {
    std::string applicationGroups;
    // Groups opened one after another and all closed at the end: the close is far from every opening.
    for (int i = 0; i < groups; ++i)
        applicationGroups += tag(102, "{ACAD_REACTORS") + tag(330, "1F");
    applicationGroups += tag(102, "}");
    // The update takes its reference texts from the second data row on.
    Drawing read = readDxf(drawing(3, text(-6, "head") + text(-16, "ref", applicationGroups)), "groups.dxf");
    std::ostringstream messages;
    const std::clock_t start = std::clock();
    BatchTable table(std::move(read), std::nullopt, std::nullopt, messages);
    table.acquire(messages);
    table.putDataCells({{u"head"}, {u"ref"}, {u"new"}});
    std::vector<UString> log;
    const bool done = table.update(log);
    const std::string written = writeDxf(table.drawing());
    const double seconds = secondsSince(start);
    if (!done || written.size() < applicationGroups.size()) {
        std::printf("the new text was not written\n%s\n", messages.str().c_str());
        for (const UString& line : log)
            std::printf("%s\n", toUtf8(line).c_str());
    }
    return seconds;
}

void report(const char* what, double (*measure)(int), int small) {
    const double a = measure(small), b = measure(small * 10);
    std::printf("%-40s %8d: %7.3f s   %8d: %7.3f s   growth x%.1f\n", what, small, a, small * 10, b, b / a);
}

} // namespace

int main() {
    report("texts stacked in one cell (extract)", stackedTexts, 100000);
    report("groups of a reference text (apply)", groupedReference, 10000);
}
