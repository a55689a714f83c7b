// Feeds arbitrary drawings to the tool's whole pipeline as the batch program runs it. Whatever table it finds:
// its TSV must read back as the same cells; applied back unchanged, the drawing must keep every byte; and
// edited (texts changed, every third one emptied), the drawing must read back, with its encoding decided again as
// a user's next read decides it, and show the edited cells. A justified text stays where its justification keeps
// it, so a text that grew across its cell's edges may show in another cell on the next read: the update reports
// that, and only a table where it reported none must show exactly the edited cells.
#include "standin/batch/batch_table.h"
#include "standin/batch/tsv.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "writeback/single_line_text.h"
#include "writeback/text_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using namespace qv;
using namespace qv::standin;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "pipeline fuzzer: %s\n", what);
    std::abort();
}

// The table's cells, or none when the drawing holds no table.
std::optional<TsvRows> extract(BatchTable& table) {
    std::ostringstream log;
    try {
        table.acquire(log);
    } catch (const BatchFailure&) {
        return std::nullopt;
    }
    return table.dataCells();
}

bool applied(BatchTable& table, const TsvRows& rows, bool* overflowed = nullptr) {
    table.putDataCells(rows);
    std::vector<UString> log;
    const bool done = table.update(log);
    const UString warning = kOverflowWarning;
    if (overflowed)
        *overflowed = std::any_of(log.begin(), log.end(), [&](const UString& line) {
            return line.size() >= warning.size() &&
                   line.compare(line.size() - warning.size(), warning.size(), warning) == 0;
        });
    return done;
}

// Every third text emptied, the others lengthened. A cell that hides other texts behind the one it shows is never
// emptied: emptying erases only the shown text, and the cell then shows the last text it hid, as it should.
TsvRows edited(TsvRows rows, const StringGrid& grid) {
    int texts = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            UString& cell = rows[r][c];
            // A text that holds a line break or a tab cannot be written into a one-line text; the update refuses it
            // and says so, so it is left as it is.
            if (cell.empty() || !FitsSingleLineText(cell))
                continue;
            const bool hides = !grid.cellNote(static_cast<int>(c) + 1, static_cast<int>(r) + 1).empty();
            cell = ++texts % 3 == 0 && !hides ? UString() : cell + u"改^—葛\U000E0100\u200B";
        }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ostringstream messages;
    std::optional<Drawing> drawing;
    try {
        drawing.emplace(readDxf(bytes, "fuzz.dxf"));
    } catch (const DxfError&) {
        return 0;
    }

    BatchTable unchanged(std::move(*drawing), std::nullopt, std::nullopt, messages);
    const std::optional<TsvRows> cells = extract(unchanged);
    if (!cells)
        return 0;
    const TsvRows read = parseTsv(decodeTsvText(formatTsv(*cells), "fuzz.tsv", std::nullopt));
    if (read != *cells)
        finding("the TSV does not read back as the cells it was written from");
    if (!applied(unchanged, read) || writeDxf(unchanged.drawing()) != bytes)
        finding("the unchanged table applied back changed the drawing");

    BatchTable edit(readDxf(bytes, "fuzz.dxf"), std::nullopt, std::nullopt, messages);
    if (extract(edit) != cells)
        finding("a second extract of the same drawing differs");
    const TsvRows wanted = edited(*cells, edit.grid());
    bool overflowed = false;
    if (!applied(edit, wanted, &overflowed))
        finding("an edit of existing texts failed");
    // Read back as a user reads it: a file that declares no code page is examined again, and the edit must not
    // have tipped that guess.
    std::optional<Drawing> written;
    try {
        written.emplace(readDxf(writeDxf(edit.drawing()), "edited.dxf"));
    } catch (const DxfError&) {
        finding("the edited drawing does not read back");
    }
    BatchTable again(std::move(*written), std::nullopt, std::nullopt, messages);
    if (!overflowed && extract(again) != wanted)
        finding("the edited drawing does not show the edited cells");
    return 0;
}
