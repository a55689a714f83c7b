#pragma once
// The update: every difference between the grid and the texts read becomes an edit of the drawing. A changed
// cell rewrites its text, an emptied cell erases it with the texts it hides, and text typed into a cell without
// one becomes a copy of a reference text of the same column, placed in that cell as the reference stands in its
// own (writeback/new_text_position.h).
#include "base/log_sink.h"
#include "grid/string_grid.h"
#include "host/automation.h"
#include "table/drawing_records.h"
#include "writeback/text_index.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv {

struct WriteBackCounts {
    int edits = 0;
    int additions = 0;
    int deletions = 0;
    bool regenerate = false;
};

// A text a new one is copied from: its id, its TextList entry and the edge indexes of the cell holding its anchor.
struct ReferenceText {
    std::int64_t id = 0;
    int textIndex = -1;
    int colSpan = -1;
    int rowSpan = -1;
};

class WriteBack {
public:
    WriteBack(StringGrid& grid, DrawingData& data, LogSink log);
    // index: one of data.TextList that the caller keeps beyond the update; the update keeps it in step.
    WriteBack(StringGrid& grid, DrawingData& data, TextIndex& index, LogSink log);

    int FindTextIndex(std::int64_t id) const { return index_.find(id); }
    int ColSpanIndex(double x) const;
    int RowSpanIndex(double y) const;
    // The first text in rows 2 and below of the column whose anchor lies inside a cell, with that cell; none
    // when no text qualifies.
    std::optional<ReferenceText> FindReferenceText(int col) const;

    // Walks the data cells row by row; beforeCell runs before each cell (progress, pending events). Failures of
    // one cell are logged and confined to it.
    WriteBackCounts run(host::Document& document, const std::function<void()>& beforeCell);

    // Each cell's outcome, for a view that shows what is still to be written: told after every cell, and
    // before that of a cell whose write failed, with the reason the log gives.
    std::function<void(int col, int row)> afterCell;
    std::function<void(int col, int row, const UString& reason)> onCellFailed;

private:
    void findHiddenTexts();
    void rewrite(host::Document& document, int col, int row, std::int64_t id, const UString& text,
                 WriteBackCounts& counts);
    void create(host::Document& document, int col, int row, const UString& text, WriteBackCounts& counts);
    void eraseHiddenTexts(host::Document& document, int col, int row, WriteBackCounts& counts);
    // Marks TextList entry k as erased.
    void forget(int k);
    // Where a copy of the reference typed into cell (col, row) is anchored; z is always 0.
    Point newTextAnchor(const ReferenceText& reference, int col, int row) const;
    void logCell(int col, int row, const UString& message);

    StringGrid& grid_;
    DrawingData& data_;
    LogSink log_;
    std::unique_ptr<TextIndex> ownIndex_;
    TextIndex& index_;
    // The TextList entries each cell hides behind the text it shows, by cell (column in the low half).
    std::unordered_map<std::int64_t, std::vector<std::size_t>> hidden_;
};

} // namespace qv
