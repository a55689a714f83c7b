// An edit never changes how the rest of the drawing reads. Over every drawing of the corpus: extract its table,
// edit 30 % of the cells (Japanese, emoji, variation selectors, escapes, long texts), apply, and read the written
// file back as a user would, letting the reader decide the encoding again. The grid shows the edited cells as the
// host displays them, and every text the edit did not touch reads exactly as before.
#include "host/displayed_text.h"
#include "standin/batch/batch_table.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "writeback/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace qv::standin {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = QV_CORPUS_DIR;

const UString kEdits[] = {
    u"番号",           u"髙橋 ①",  u"ﾅｯﾄ M12",          u"😀 emoji",
    u"葛\U000E0100城", u"❤\uFE0F", u"a\u200Bb\u200Dc",  u"\\U+0041\\u+00d8",
    u"—Note Ø20 ±0.1", u"^ caret", UString(300, u'長'), u"Ã© \u00AD€",
};

std::vector<UString> textsOf(const Drawing& drawing, std::vector<bool>* touched = nullptr) {
    std::vector<UString> out;
    for (const Entity& entity : drawing.entities())
        if (entity.live() && drawing.typeName(entity) == u"TEXT") {
            out.push_back(drawing.text(entity).value);
            if (touched)
                touched->push_back(entity.changed || entity.added);
        }
    return out;
}

struct Outcome {
    TsvRows expected;
    // Rows where a text was written across its cell's edges: a justified text stays where its justification keeps
    // it, so a text that grew may show in its neighbour on the next read, which the update reports rather than
    // moving the text.
    std::set<std::size_t> overflowRows;
};

// Cells whose write failed ("Row= r, Col= c : ...") keep what they held; a text written across its cell's edges
// is written all the same, with a warning on its line.
Outcome written(const TsvRows& before, TsvRows wanted, const std::vector<UString>& log) {
    const std::regex cellLine("^Row= (\\d+), Col= (\\d+) : ");
    const std::string overflow = toUtf8(kOverflowWarning);
    Outcome outcome;
    for (const UString& line : log) {
        std::smatch match;
        const std::string text = toUtf8(line);
        if (!std::regex_search(text, match, cellLine))
            continue;
        const std::size_t r = std::stoul(match[1]) - 1, c = std::stoul(match[2]) - 1;
        if (text.ends_with(overflow))
            outcome.overflowRows.insert(r);
        else
            wanted[r][c] = before[r][c];
    }
    outcome.expected = std::move(wanted);
    return outcome;
}

TEST(CorpusEditProperty, UntouchedTextsReadAsBeforeAndEditedOnesAsTheHostDisplaysThem) {
    if (!fs::is_directory(kCorpus))
        GTEST_SKIP() << "the drawing corpus is not beside the project (" << kCorpus << ")";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kCorpus))
        if (entry.path().extension() == ".dxf")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int tables = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::optional<Drawing> drawing;
        try {
            drawing.emplace(readDxfFile(file.string()));
        } catch (const DxfError&) {
            continue; // binary DXF and the like
        }
        std::ostringstream messages;
        BatchTable table(std::move(*drawing), std::nullopt, std::nullopt, messages);
        try {
            table.acquire(messages);
        } catch (const BatchFailure&) {
            continue; // no table
        }
        ++tables;
        const TsvRows before = table.dataCells();
        TsvRows wanted = before;
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>()(file.filename().string())));
        std::size_t edits = 0;
        for (auto& row : wanted)
            for (UString& cell : row)
                if (random() % 10 < 3)
                    cell = kEdits[edits++ % std::size(kEdits)];
        table.putDataCells(wanted);
        std::vector<UString> log;
        table.update(log);
        const Outcome outcome = written(before, wanted, log);
        TsvRows expected = outcome.expected;
        for (auto& row : expected)
            for (UString& cell : row)
                cell = host::DisplayedText(cell);

        std::vector<bool> touched;
        const std::vector<UString> updated = textsOf(table.drawing(), &touched);
        const Drawing readBack = readDxf(writeDxf(table.drawing()), file.filename().string());
        const std::vector<UString> read = textsOf(readBack);
        ASSERT_EQ(read.size(), updated.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(toUtf8(read[i]), toUtf8(touched[i] ? host::DisplayedText(updated[i]) : updated[i]))
                << "text " << i << (touched[i] ? ", edited" : ", untouched");

        BatchTable again(readDxf(writeDxf(table.drawing()), file.filename().string()), std::nullopt, std::nullopt,
                         messages);
        again.acquire(messages);
        const TsvRows grid = again.dataCells();
        ASSERT_EQ(grid.size(), expected.size());
        for (std::size_t r = 0; r < expected.size(); ++r)
            for (std::size_t c = 0; c < expected[r].size() && !outcome.overflowRows.contains(r); ++c)
                EXPECT_EQ(toUtf8(grid[r][c]), toUtf8(expected[r][c])) << "row " << r + 1 << ", column " << c + 1;
    }
    EXPECT_GT(tables, 0);
}

} // namespace
} // namespace qv::standin
