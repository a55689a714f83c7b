#pragma once
// What 更新 would do with each data cell, derived from the grid and the texts read: it is computed again after
// every change and never kept beside them by hand, so undo, paste, conversions and replace stay right without
// knowing of it. Only the failures of the last update are kept, each with the text and object it failed on:
// editing the cell again makes the failure stale, and an acquisition forgets them all.
#include "base/ustring.h"
#include "grid/string_grid.h"
#include "table/drawing_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace qv {

class PendingCells {
public:
    void refresh(const StringGrid& grid, const DrawingData& data);
    // One cell again, for a loop that changes the grid one cell at a time.
    void refreshCell(const StringGrid& grid, const DrawingData& data, int col, int row);

    PendingState state(int col, int row) const;
    // The write-back's reason for a failed cell; empty for any other.
    UString failureReason(int col, int row) const;
    // Cells whose text the drawing does not hold yet, the failed ones included.
    int count() const { return count_; }

    void failed(const StringGrid& grid, int col, int row, UString reason);
    void forgetFailures() { failures_.clear(); }

private:
    struct Failure {
        UString text;
        std::int64_t object = 0;
        UString reason;
    };
    // drawn: the text the drawing holds for an object id, null when the texts read have none.
    using DrawnText = std::function<const UString*(std::int64_t id)>;
    PendingState derive(const StringGrid& grid, const DrawnText& drawn, int col, int row) const;
    void store(int col, int row, PendingState state);
    const Failure* currentFailure(const StringGrid& grid, int col, int row) const;

    int cols_ = 0;
    int rows_ = 0;
    std::vector<PendingState> states_;
    int count_ = 0;
    std::map<std::pair<int, int>, Failure> failures_;
};

} // namespace qv
