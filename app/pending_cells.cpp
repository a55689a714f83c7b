#include "app/pending_cells.h"

#include <algorithm>

namespace qv {

// The same decisions the write-back makes, cell by cell.
PendingState PendingCells::derive(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) const {
    if (currentFailure(grid, col, row))
        return PendingState::Failed;
    const std::int64_t id = grid.object(col, row);
    const UString& text = grid.cell(col, row);
    if (id == 0)
        return text.empty() ? PendingState::Unchanged : PendingState::Added;
    const UString* read = drawn.find(id);
    if (!read || *read == text)
        return PendingState::Unchanged;
    return text.empty() ? PendingState::Erased : PendingState::Changed;
}

const PendingCells::Failure* PendingCells::currentFailure(const StringGrid& grid, int col, int row) const {
    if (failures_.empty())
        return nullptr;
    const auto found = failures_.find({col, row});
    if (found == failures_.end())
        return nullptr;
    const Failure& failure = found->second;
    return failure.text == grid.cell(col, row) && failure.object == grid.object(col, row) ? &failure : nullptr;
}

void PendingCells::refresh(const StringGrid& grid, const DrawnTexts& drawn) {
    cols_ = grid.ColCount();
    rows_ = grid.RowCount();
    states_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), PendingState::Unchanged);
    count_ = 0;
    marked_.clear();
    markedCells_ = 0;
    markedAll_ = false;
    for (int r = 1; r < rows_; ++r)
        for (int c = 1; c < cols_; ++c)
            store(c, r, derive(grid, drawn, c, r));
}

void PendingCells::mark(const GridRect& cells) {
    if (markedAll_)
        return;
    const GridRect data{std::max(cells.Left, 1), std::max(cells.Top, 1), std::min(cells.Right, cols_ - 1),
                        std::min(cells.Bottom, rows_ - 1)};
    if (data.Left > data.Right || data.Top > data.Bottom)
        return;
    markedCells_ +=
        static_cast<std::size_t>(data.Right - data.Left + 1) * static_cast<std::size_t>(data.Bottom - data.Top + 1);
    // Past the grid's size, going over the marks would cost more than deriving every cell once.
    if (markedCells_ >= states_.size()) {
        markedAll_ = true;
        marked_.clear();
        return;
    }
    marked_.push_back(data);
}

void PendingCells::refreshMarked(const StringGrid& grid, const DrawnTexts& drawn) {
    if (markedAll_ || !sameShape(grid)) {
        refresh(grid, drawn);
        return;
    }
    for (const GridRect& cells : marked_)
        for (int r = cells.Top; r <= cells.Bottom; ++r)
            for (int c = cells.Left; c <= cells.Right; ++c)
                store(c, r, derive(grid, drawn, c, r));
    marked_.clear();
    markedCells_ = 0;
}

bool PendingCells::refreshCell(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) {
    if (col < 1 || row < 1 || col >= cols_ || row >= rows_ || !sameShape(grid))
        return false;
    return store(col, row, derive(grid, drawn, col, row));
}

bool PendingCells::store(int col, int row, PendingState state) {
    PendingState& stored =
        states_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    if (stored == state)
        return false;
    count_ += (state != PendingState::Unchanged) - (stored != PendingState::Unchanged);
    stored = state;
    return true;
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
    mark({col, row, col, row});
}

void PendingCells::forgetFailures() {
    for (const auto& [cell, failure] : failures_)
        mark({cell.first, cell.second, cell.first, cell.second});
    failures_.clear();
}

} // namespace qv
