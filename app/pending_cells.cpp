#include "app/pending_cells.h"

#include <algorithm>

namespace qv {

namespace {

const TVntText* textOf(const DrawingData& data, std::int64_t id) {
    const auto found = std::find_if(data.TextList.begin(), data.TextList.end(),
                                    [id](const TVntText& text) { return text.objID == id; });
    return found == data.TextList.end() ? nullptr : &*found;
}

} // namespace

// The same decisions the write-back makes, cell by cell.
PendingState PendingCells::derive(const StringGrid& grid, const DrawingData& data, int col, int row) const {
    if (currentFailure(grid, col, row))
        return PendingState::Failed;
    const std::int64_t id = grid.object(col, row);
    const UString& text = grid.cell(col, row);
    if (id == 0)
        return text.empty() ? PendingState::Unchanged : PendingState::Added;
    const TVntText* read = textOf(data, id);
    if (!read || read->sText == text)
        return PendingState::Unchanged;
    return text.empty() ? PendingState::Erased : PendingState::Changed;
}

const PendingCells::Failure* PendingCells::currentFailure(const StringGrid& grid, int col, int row) const {
    const auto found = failures_.find({col, row});
    if (found == failures_.end())
        return nullptr;
    const Failure& failure = found->second;
    return failure.text == grid.cell(col, row) && failure.object == grid.object(col, row) ? &failure : nullptr;
}

void PendingCells::refresh(const StringGrid& grid, const DrawingData& data) {
    cols_ = grid.ColCount();
    rows_ = grid.RowCount();
    states_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), PendingState::Unchanged);
    count_ = 0;
    for (int r = 1; r < rows_; ++r)
        for (int c = 1; c < cols_; ++c)
            refreshCell(grid, data, c, r);
}

void PendingCells::refreshCell(const StringGrid& grid, const DrawingData& data, int col, int row) {
    if (col < 1 || row < 1 || col >= cols_ || row >= rows_ || cols_ != grid.ColCount() || rows_ != grid.RowCount())
        return;
    PendingState& state =
        states_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    if (state != PendingState::Unchanged)
        --count_;
    state = derive(grid, data, col, row);
    if (state != PendingState::Unchanged)
        ++count_;
}

PendingState PendingCells::state(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return PendingState::Unchanged;
    return states_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
}

UString PendingCells::failureReason(int col, int row) const {
    if (state(col, row) != PendingState::Failed)
        return {};
    const auto found = failures_.find({col, row});
    return found == failures_.end() ? UString() : found->second.reason;
}

void PendingCells::failed(const StringGrid& grid, int col, int row, UString reason) {
    failures_[{col, row}] = Failure{grid.cell(col, row), grid.object(col, row), std::move(reason)};
}

} // namespace qv
