// toZen and toHan over the portable mapping against every row of the Windows reference table
// (../shared/widthmap/windows-widthmap.tsv: every BMP character, the sound-mark sequences and the
// supplementary characters the mapping changes).
#include "text/portable_width_mapping.h"

#include "tests/text/hex_units.h"
#include "text/zen_han_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace qv {
namespace {

struct Row {
    UString input;
    UString fullWidth;
    UString halfWidth;
};

UString parseUnits(const std::string& field) {
    UString out;
    std::istringstream in(field);
    std::string unit;
    while (in >> unit)
        out.push_back(static_cast<char16_t>(std::stoul(unit, nullptr, 16)));
    return out;
}

std::vector<Row> readRows(std::ifstream& file) {
    std::vector<Row> rows;
    std::string line;
    std::getline(file, line); // the header
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos)
            continue;
        rows.push_back({parseUnits(line.substr(0, tab1)), parseUnits(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                        parseUnits(line.substr(tab2 + 1))});
    }
    return rows;
}

TEST(PortableWidthMapping, MatchesEveryRowOfTheWindowsTable) {
    std::ifstream file(QV_WINDOWS_WIDTHMAP_TSV);
    if (!file)
        GTEST_SKIP() << "The Windows width table is absent (" << QV_WINDOWS_WIDTHMAP_TSV
                     << "); the portable mapping is not checked against it.";
    const std::vector<Row> rows = readRows(file);
    // 63,488 BMP characters, 137 two-unit sequences and 1,764 supplementary characters, as its README says.
    ASSERT_EQ(rows.size(), 65389u) << "the table was not read whole";

    int failures = 0;
    for (const Row& row : rows) {
        UString zen = row.input;
        toZen(zen, portableWidthMapping());
        UString han = row.input;
        toHan(han, portableWidthMapping());
        if (zen != row.fullWidth || han != row.halfWidth) {
            // Only the first few in detail: a broken table would otherwise print thousands of lines.
            if (++failures <= 20)
                ADD_FAILURE() << test::hexUnits(row.input) << ": toZen gives " << test::hexUnits(zen) << " (Windows "
                              << test::hexUnits(row.fullWidth) << "), toHan gives " << test::hexUnits(han)
                              << " (Windows " << test::hexUnits(row.halfWidth) << ")";
        }
    }
    EXPECT_EQ(failures, 0) << "rows that differ from Windows";
}

} // namespace
} // namespace qv
