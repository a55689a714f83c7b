#pragma once
// One history of the texts the user changed in a grid: each step is one typed cell or one command over a range
// (paste, cut, delete, a conversion, replace, a picked candidate). Undo walks the steps back in the order they
// were made, redo walks them forward again; a new step drops the steps that had been undone.
//
// Only the texts that changed are kept, so a step costs what it changed, not the grid's size. The history keeps
// at most kMaxSteps steps and kMaxStoredUnits UTF-16 units of texts; past either bound the oldest steps go first,
// and the newest step is kept whatever its size.
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace qv {

class StringGrid;

struct CellChange {
    int col = 0;
    int row = 0;
    UString before;
    UString after;
};

struct HistoryStep {
    std::vector<CellChange> changes;
    // The range the command worked on, or the typed cell; where undo and redo put the cursor.
    GridRect range;
    // A typed cell: the cursor goes there by two moves. A range: it is selected, then the cursor goes to its
    // top-left cell.
    bool typed = false;
};

class GridHistory {
public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxStoredUnits = std::size_t{16} * 1024 * 1024;

    // A step that changes nothing is not kept.
    void record(HistoryStep step);
    // The texts of every cell the two grids share that differ, as before -> after.
    static std::vector<CellChange> differences(const StringGrid& before, const StringGrid& after);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Write the step's texts through the grid's setters, so that everything watching the grid sees each cell,
    // then move the cursor; false when there is no step to take.
    bool undo(StringGrid& grid);
    bool redo(StringGrid& grid);
    void clear();

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t storedUnits() const { return storedUnits_; }

private:
    static std::size_t unitsOf(const HistoryStep& step);
    static void apply(StringGrid& grid, const HistoryStep& step, bool forward);

    std::deque<HistoryStep> steps_;
    // Steps [0, done_) are in effect; [done_, size) were undone and wait for redo.
    std::size_t done_ = 0;
    std::size_t storedUnits_ = 0;
};

} // namespace qv
