/*
 * Keeps the undo and redo steps in one deque split by done_, and replays a step by writing its
 * texts back into the grid. Recording first cuts off the undone tail, then trims the oldest steps,
 * with storedUnits_ adjusted at each removal so that it matches the steps held.
 */
#include "grid/grid_history.h"

#include "grid/string_grid.h"

#include <algorithm>

namespace qv {

std::size_t GridHistory::unitsOf(const HistoryStep& step) {
    std::size_t units = 0;
    // The extra unit gives a change a cost beyond its texts: ab to c costs 2 + 1 + 1 = 4.
    for (const CellChange& change : step.changes)
        units += change.before.size() + change.after.size() + 1;
    return units;
}

void GridHistory::record(HistoryStep step) {
    if (step.changes.empty())
        return;
    while (steps_.size() > done_) {
        storedUnits_ -= unitsOf(steps_.back());
        steps_.pop_back();
    }
    storedUnits_ += unitsOf(step);
    steps_.push_back(std::move(step));
    ++done_;
    while (steps_.size() > 1 && (steps_.size() > kMaxSteps || storedUnits_ > kMaxStoredUnits)) {
        storedUnits_ -= unitsOf(steps_.front());
        steps_.pop_front();
        // The new step left done_ equal to the size, so losing the front step shifts it down by
        // one.
        --done_;
    }
}

std::vector<CellChange> GridHistory::differences(const StringGrid& before, const StringGrid& after) {
    std::vector<CellChange> changes;
    const int cols = std::min(before.ColCount(), after.ColCount());
    const int rows = std::min(before.RowCount(), after.RowCount());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const UString& old = before.cell(c, r);
            const UString& now = after.cell(c, r);
            if (old != now)
                changes.push_back({c, r, old, now});
        }
    }
    return changes;
}

void GridHistory::apply(StringGrid& grid, const HistoryStep& step, bool forward) {
    grid.beginUpdate();
    for (const CellChange& change : step.changes)
        grid.setCell(change.col, change.row, forward ? change.after : change.before);
    grid.endUpdate();
    if (!step.typed)
        grid.setSelection(step.range);
    grid.setCol(step.range.Left);
    grid.setRow(step.range.Top);
}

bool GridHistory::undo(StringGrid& grid) {
    if (!canUndo())
        return false;
    // Stepping back first makes steps_[done_] the last step in effect; redo reads the same index
    // before moving on.
    --done_;
    apply(grid, steps_[done_], false);
    return true;
}

bool GridHistory::redo(StringGrid& grid) {
    if (!canRedo())
        return false;
    apply(grid, steps_[done_], true);
    ++done_;
    return true;
}

void GridHistory::clear() {
    steps_.clear();
    done_ = 0;
    storedUnits_ = 0;
}

} // namespace qv
