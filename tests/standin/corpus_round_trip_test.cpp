// What was written is what is read: on the tables of real drawings, an update followed by a new acquisition of
// the same window shows exactly the grid that was written, new texts included.
#include "standin/batch/batch_table.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "writeback/text_fit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace qv::standin {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QV_CORPUS_DIR;

struct CorpusTable {
    const char* file;
    const char* what;
    Box window;
};

// The tables' bounding boxes as the corpus's SOURCES.tsv gives them, widened by a margin as a user's pick window
// is: the texts of the outer cells reach a little past the outer lines.
const CorpusTable kTables[] = {
    {"qcad_dl3dl_TGL31031_1.dxf", "title block form A", {-1631.7, -2673.6, -1442.7, -2609.6}},
    {"qcad_dl3dl_TGL31031_1.dxf", "title block form B", {-1631.7, -2833.6, -1442.7, -2769.6}},
    {"qcad_dl3dl_Symbole.dxf", "title strip of the first sheet", {878, -318.97, 1302, -273.76}},
    {"ezdxf_recover02.dxf", "lineweight chart", {0.2, 0.3, 1.7, 10.1}},
    {"qcad_dl3dl_Vorlage_Din6771-1_hoch_A4.dxf", "title block captioned with MTEXT", {19, 4, 206, 60.6}},
    {"librecad_sheets_A4_1_draw.dxf", "title block captioned with MTEXT", {19, 4, 206, 66}},
};

UString withLastUnit(UString text, char16_t unit) {
    text.back() = text.back() == unit ? u'#' : unit;
    return text;
}

// In every column that holds a text: the last one changed, the second one emptied when there are three or more,
// and the first empty cell given a text as long as the column's first one (a text wider than its cell would
// reach out of the pick window).
TsvRows edited(const TsvRows& cells) {
    TsvRows rows = cells;
    for (std::size_t c = 0; !rows.empty() && c < rows[0].size(); ++c) {
        std::vector<std::size_t> filled, empty;
        for (std::size_t r = 0; r < rows.size(); ++r)
            (rows[r][c].empty() ? empty : filled).push_back(r);
        if (filled.empty())
            continue;
        rows[filled.back()][c] = withLastUnit(rows[filled.back()][c], u'Q');
        if (filled.size() >= 3)
            rows[filled[1]][c].clear();
        if (!empty.empty())
            rows[empty.front()][c] = withLastUnit(cells[filled.front()][c], u'Z');
    }
    return rows;
}

// What the update wrote: the edited cells, but for those it reports as not written ("Row= r, Col= c : ..."),
// which keep what they held. A text reported as reaching over its cell's edges was written all the same.
TsvRows written(const TsvRows& before, TsvRows wanted, const std::vector<UString>& log) {
    const std::regex failed("^Row= (\\d+), Col= (\\d+) : ");
    const std::string overflow = toUtf8(kOverflowWarning);
    for (const UString& line : log) {
        std::smatch match;
        const std::string text = toUtf8(line);
        if (text.ends_with(overflow))
            continue;
        if (std::regex_search(text, match, failed)) {
            const std::size_t r = std::stoul(match[1]) - 1, c = std::stoul(match[2]) - 1;
            wanted[r][c] = before[r][c];
        }
    }
    return wanted;
}

TEST(CorpusRoundTrip, TheNextAcquisitionShowsWhatTheUpdateWrote) {
    if (!fs::is_directory(kCorpus))
        GTEST_SKIP() << "the drawing corpus is not beside the project (" << kCorpus << ")";
    for (const CorpusTable& table : kTables) {
        SCOPED_TRACE(std::string(table.file) + ", " + table.what);
        std::ostringstream messages;
        BatchTable first(readDxfFile((kCorpus / table.file).string()), table.window, std::nullopt, messages);
        first.acquire(messages);
        const TsvRows before = first.dataCells();
        const TsvRows wanted = edited(before);
        ASSERT_NE(wanted, before);
        first.putDataCells(wanted);
        const std::vector<BatchTable::CellChange> planned = first.pendingChanges();
        std::vector<UString> log;
        first.update(log);
        TsvRows expected = written(before, wanted, log);
        // An emptied cell that hid other texts named the one it shows next.
        for (const BatchTable::CellChange& change : planned) {
            const std::size_t open = change.reason.find(u'「'), close = change.reason.rfind(u'」');
            if (change.state == PendingState::Erased && open != UString::npos && close != UString::npos)
                expected[static_cast<std::size_t>(change.row - 1)][static_cast<std::size_t>(change.col - 1)] =
                    change.reason.substr(open + 1, close - open - 1);
        }

        ReadOptions sameEncoding;
        sameEncoding.encoding = first.drawing().source.encoding;
        BatchTable again(readDxf(writeDxf(first.drawing()), "written.dxf", sameEncoding), table.window, std::nullopt,
                         messages);
        again.acquire(messages);
        const TsvRows readBack = again.dataCells();
        ASSERT_EQ(readBack.size(), expected.size());
        for (std::size_t r = 0; r < expected.size(); ++r)
            for (std::size_t c = 0; c < expected[r].size(); ++c)
                EXPECT_EQ(toUtf8(readBack[r][c]), toUtf8(expected[r][c])) << "row " << r + 1 << ", column " << c + 1;
    }
}

} // namespace
} // namespace qv::standin
