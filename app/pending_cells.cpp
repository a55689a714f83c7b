#include "app/pending_cells.h"

#include <algorithm>
#include <unordered_map>

namespace qv {

namespace {

const UString* textOf(const DrawingData& data, std::int64_t id) {
    const auto found = std::find_if(data.TextList.begin(), data.TextList.end(),
                                    [id](const TVntText& text) { return text.objID == id; });
    return found == data.TextList.end() ? nullptr : &found->sText;
}

} // namespace

// The same decisions the write-back makes, cell by cell.
PendingState PendingCells::derive(const StringGrid& grid, const DrawnText& drawn, int col, int row) const {
    if (currentFailure(grid, col, row))
        return PendingState::Failed;
    const std::int64_t id = grid.object(col, row);
    const UString& text = grid.cell(col, row);
    if (id == 0)
        return text.empty() ? PendingState::Unchanged : PendingState::Added;
    const UString* read = drawn(id);
    if (!read || *read == text)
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
    // Every keystroke brings the whole grid up to date, so each id is looked up once, not by a scan; the first
    // entry with an id is the one the write-back finds.
    std::unordered_map<std::int64_t, const UString*> texts;
    texts.reserve(data.TextList.size());
    for (const TVntText& text : data.TextList)
        texts.emplace(text.objID, &text.sText);
    const DrawnText drawn = [&texts](std::int64_t id) {
        const auto found = texts.find(id);
        return found == texts.end() ? nullptr : found->second;
    };
    for (int r = 1; r < rows_; ++r)
        for (int c = 1; c < cols_; ++c)
            store(c, r, derive(grid, drawn, c, r));
}

void PendingCells::refreshCell(const StringGrid& grid, const DrawingData& data, int col, int row) {
    if (col < 1 || row < 1 || col >= cols_ || row >= rows_ || cols_ != grid.ColCount() || rows_ != grid.RowCount())
        return;
    store(col, row,
          derive(
              grid, [&data](std::int64_t id) { return textOf(data, id); }, col, row));
}

void PendingCells::store(int col, int row, PendingState state) {
    PendingState& stored =
        states_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    if (stored != PendingState::Unchanged)
        --count_;
    stored = state;
    if (stored != PendingState::Unchanged)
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
