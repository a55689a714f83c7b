#pragma once
// What 更新 would do with each data cell, derived from the grid and the texts read by one function, derive, and
// never set by hand, so undo, paste, conversions and replace stay right without knowing of it. Deriving every
// cell after each change would make a keystroke cost the whole table, so the states are kept: the cells that
// change are marked as they change (the grid reports them), and only those are derived again. Whatever else a
// state depends on marks the cells it concerns when it changes: a failure marks its cell, and a column whose
// object ids changed is derived whole, since whether it can take new texts may have changed with them. Only the
// outcomes of the last update are kept, each with the text and object it came about on: failures and warnings.
// Editing the cell again makes them stale, and an acquisition forgets them all.
#include "base/geometry.h"
#include "base/ustring.h"
#include "grid/string_grid.h"
#include "table/drawing_records.h"
#include "table/left_out_texts.h"
#include "writeback/text_index.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

// The texts read, with the index that finds them by object id as the write-back does; whoever changes the list
// keeps the index in step with it.
struct DrawnTexts {
    const DrawingData& data;
    const TextIndex& index;

    // The text the drawing holds for an object id; null when the texts read have none.
    const UString* find(std::int64_t id) const {
        const TVntText* text = record(id);
        return text ? &text->sText : nullptr;
    }
    const TVntText* record(std::int64_t id) const {
        const int k = index.find(id);
        return k < 0 ? nullptr : &data.TextList[static_cast<std::size_t>(k)];
    }
};

class PendingCells {
public:
    // Every cell derived again: for a new table or new texts read.
    void refresh(const StringGrid& grid, const DrawnTexts& drawn);
    // Cells whose state may have changed; refreshMarked derives them again. Marks outside the data cells are
    // ignored; a grid whose shape changed since is derived whole.
    void mark(const GridRect& cells);
    void refreshMarked(const StringGrid& grid, const DrawnTexts& drawn);
    // One cell at once, for a loop that changes the grid and the texts one cell at a time; true when its state
    // changed.
    bool refreshCell(const StringGrid& grid, const DrawnTexts& drawn, int col, int row);

    PendingState state(int col, int row) const;
    // The write-back's reason for a failed cell; empty for any other.
    UString failureReason(int col, int row) const;
    // What the cell's tooltip says of it: why it failed or will not be written, which hidden text an emptied
    // cell will show after the next acquisition, or the warning its last write gave.
    UString reason(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) const;
    // Cells whose text the drawing does not hold yet, the failed and refused ones included.
    int count() const { return count_; }

    void failed(const StringGrid& grid, int col, int row, UString reason);
    void warned(const StringGrid& grid, int col, int row, UString warning);
    void forgetFailures();
    // A new table was read: the texts each cell hides behind the one it shows, and every column to be looked at
    // anew.
    void tableRead(const std::vector<LeftOutText>& leftOut);

private:
    struct Outcome {
        UString text;
        std::int64_t object = 0;
        UString reason;
    };
    using Outcomes = std::map<std::pair<int, int>, Outcome>;
    // The one place that decides a cell's state.
    CellPending derive(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) const;
    // Whether the update can make a new text in the column: the write-back's own reference rule, worked out once
    // per change of the column's object ids.
    // With paragraphOnly, whether it can make one that only a paragraph text can hold.
    bool columnTakesNewTexts(const StringGrid& grid, const DrawnTexts& drawn, int col, bool paragraphOnly) const;
    // Whether the column shows an attribute or a text of a block, which no new text can copy.
    bool columnHoldsBlockTexts(const StringGrid& grid, const DrawnTexts& drawn, int col) const;
    UString hiddenTextShownNext(const DrawingData& data, int col, int row) const;
    bool store(int col, int row, PendingState state);
    const Outcome* current(const Outcomes& outcomes, const StringGrid& grid, int col, int row) const;
    void markOutcomes(const Outcomes& outcomes);
    bool sameShape(const StringGrid& grid) const { return cols_ == grid.ColCount() && rows_ == grid.RowCount(); }

    int cols_ = 0;
    int rows_ = 0;
    std::vector<PendingState> states_;
    int count_ = 0;
    Outcomes failures_;
    Outcomes warnings_;
    // TextList entries each cell hides, in list order.
    std::map<std::pair<int, int>, std::vector<std::size_t>> hidden_;
    // Marked since the last refresh; once they add up to the whole grid, the whole grid is derived instead.
    std::vector<GridRect> marked_;
    std::size_t markedCells_ = 0;
    bool markedAll_ = false;
    struct ColumnAnswer {
        std::uint64_t stamp = 0; // the column's object stamp it was worked out for
        std::uint64_t table = 0; // the table read it was worked out for
        std::optional<bool> takesNewTexts;
        std::optional<bool> takesParagraphs;
    };
    mutable std::vector<ColumnAnswer> columns_;
    // Each column's object stamp when its cells were last derived.
    std::vector<std::uint64_t> derivedStamps_;
    std::uint64_t tablesRead_ = 1;
};

} // namespace qv
