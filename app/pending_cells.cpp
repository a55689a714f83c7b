#include "app/pending_cells.h"

#include "host/displayed_text.h"
#include "host/mtext_content.h"
#include "writeback/block_texts.h"
#include "writeback/paragraph_text.h"
#include "writeback/reference_text.h"
#include "writeback/single_line_text.h"

#include <algorithm>

namespace qv {

namespace {

constexpr char16_t kNoReference[] = u"新規作成不可: この列の 2 行目から下に複写元になる文字がありません.";

// The host reads "\U+XXXX" and "%%" codes in a text as characters of their own, so a text typed with one never
// reads back as typed: the user is told what will show instead.
UString displayedInDrawing(const UString& text) {
    const UString displayed = host::DisplayedText(text);
    return displayed == text ? UString() : u"図面では「" + displayed + u"」と表示されます.";
}

// What a paragraph text's edit gives up, and what it will show when that is not what was typed.
UString paragraphEditNotes(const UString& content, const UString& text) {
    UString notes = LostFormattingWarning(content);
    UString typed = text;
    for (std::size_t at = typed.find(u'\r'); at != UString::npos; at = typed.find(u'\r', at))
        if (at + 1 < typed.size() && typed[at + 1] == u'\n')
            typed.erase(at, 1);
        else
            typed[at] = u'\n';
    const UString displayed = host::DecodeMText(host::EncodeMText(content, text));
    if (displayed != typed)
        notes += (notes.empty() ? u"" : u" ") + UString(u"図面では「") + displayed + u"」と表示されます.";
    return notes;
}

} // namespace

// The same decisions the write-back makes, cell by cell.
CellPending PendingCells::derive(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) const {
    if (const Outcome* failure = current(failures_, grid, col, row))
        return {PendingState::Failed, failure->reason};
    const std::int64_t id = grid.object(col, row);
    const UString& text = grid.cell(col, row);
    const Outcome* warning = current(warnings_, grid, col, row);
    const UString warned = warning ? warning->reason : UString();
    if (id == 0) {
        if (text.empty())
            return {PendingState::Unchanged, warned};
        if (NeedsParagraphReference(text) && !columnTakesNewTexts(grid, drawn, col, true))
            return {PendingState::Refused, kMultiLineRefusal};
        if (!columnTakesNewTexts(grid, drawn, col, false))
            return {PendingState::Refused,
                    columnHoldsBlockTexts(grid, drawn, col) ? kNoReferenceBesideBlocks : kNoReference};
        return {PendingState::Added, displayedInDrawing(text)};
    }
    const TVntText* read = drawn.record(id);
    if (!read || read->sText == text)
        return {PendingState::Unchanged, warned};
    if (read->kind == TextKind::BlockText)
        return {PendingState::Refused, kBlockTextRefusal};
    if (text.empty() && read->kind == TextKind::Attribute)
        return {PendingState::Changed, kAttributeEmptied};
    // A table keeps its cells: an empty one is filled, not made anew, and an emptied one stays for the next text.
    if (read->kind == TextKind::TableCell) {
        if (text.empty())
            return {PendingState::Erased, {}};
        if (read->sText.empty())
            return {PendingState::Added, paragraphEditNotes(read->content, text)};
        return {PendingState::Changed, paragraphEditNotes(read->content, text)};
    }
    if (text.empty())
        return {PendingState::Erased, hiddenTextShownNext(drawn.data, col, row)};
    if (read->kind == TextKind::MText)
        return {PendingState::Changed, paragraphEditNotes(read->content, text)};
    if (!FitsSingleLineText(text))
        return {PendingState::Refused, kMultiLineRefusal};
    return {PendingState::Changed, displayedInDrawing(text)};
}

bool PendingCells::columnTakesNewTexts(const StringGrid& grid, const DrawnTexts& drawn, int col,
                                       bool paragraphOnly) const {
    if (columns_.size() != static_cast<std::size_t>(grid.ColCount()))
        columns_.assign(static_cast<std::size_t>(grid.ColCount()), ColumnAnswer{});
    ColumnAnswer& answer = columns_[static_cast<std::size_t>(col)];
    if (answer.stamp != grid.objectStamp(col) || answer.table != tablesRead_)
        answer = {grid.objectStamp(col), tablesRead_, std::nullopt, std::nullopt};
    // Each answer is worked out when first asked for: the search for a paragraph text goes down the whole column
    // when it holds none, and only a new text with a line break asks for one.
    std::optional<bool>& known = paragraphOnly ? answer.takesParagraphs : answer.takesNewTexts;
    if (!known) {
        known = false;
        for (int r = kFirstReferenceRow; r < grid.RowCount() && !*known; ++r) {
            const auto found = ReferenceInCell(grid, drawn.data, col, r, drawn.index.find(grid.object(col, r)));
            known = found && (!paragraphOnly || found->kind == TextKind::MText);
        }
    }
    return *known;
}

// Only asked for a column that takes no new text, to say why.
bool PendingCells::columnHoldsBlockTexts(const StringGrid& grid, const DrawnTexts& drawn, int col) const {
    for (int r = 1; r < grid.RowCount(); ++r)
        if (const TVntText* text = grid.object(col, r) != 0 ? drawn.record(grid.object(col, r)) : nullptr;
            text && FromBlock(text->kind))
            return true;
    return false;
}

// The acquisition shows the last text of the list that falls into a cell; with the shown one erased, that is the
// last hidden one still in the drawing.
UString PendingCells::hiddenTextShownNext(const DrawingData& data, int col, int row) const {
    const auto hidden = hidden_.find({col, row});
    if (hidden == hidden_.end())
        return {};
    for (auto k = hidden->second.rbegin(); k != hidden->second.rend(); ++k) {
        const TVntText& text = data.TextList[*k];
        if (text.objID != 0)
            return u"次の取得では「" + text.sText + u"」が表示されます.";
    }
    return {};
}

const PendingCells::Outcome* PendingCells::current(const Outcomes& outcomes, const StringGrid& grid, int col,
                                                   int row) const {
    if (outcomes.empty())
        return nullptr;
    const auto found = outcomes.find({col, row});
    if (found == outcomes.end())
        return nullptr;
    const Outcome& outcome = found->second;
    return outcome.text == grid.cell(col, row) && outcome.object == grid.object(col, row) ? &outcome : nullptr;
}

void PendingCells::refresh(const StringGrid& grid, const DrawnTexts& drawn) {
    cols_ = grid.ColCount();
    rows_ = grid.RowCount();
    states_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), PendingState::Unchanged);
    count_ = 0;
    marked_.clear();
    markedCells_ = 0;
    markedAll_ = false;
    derivedStamps_.assign(static_cast<std::size_t>(cols_), 0);
    for (int c = 1; c < cols_; ++c)
        derivedStamps_[static_cast<std::size_t>(c)] = grid.objectStamp(c);
    for (int r = 1; r < rows_; ++r)
        for (int c = 1; c < cols_; ++c)
            store(c, r, derive(grid, drawn, c, r).state);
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
    // A changed id may give a column its first reference text or take its last one away: every new text typed
    // into that column may then change its state, marked or not.
    std::vector<int> wholeColumns;
    for (const GridRect& cells : marked_)
        for (int c = cells.Left; c <= cells.Right; ++c) {
            std::uint64_t& derived = derivedStamps_[static_cast<std::size_t>(c)];
            if (derived != grid.objectStamp(c)) {
                derived = grid.objectStamp(c);
                wholeColumns.push_back(c);
            }
        }
    for (const GridRect& cells : marked_)
        for (int r = cells.Top; r <= cells.Bottom; ++r)
            for (int c = cells.Left; c <= cells.Right; ++c)
                store(c, r, derive(grid, drawn, c, r).state);
    for (const int c : wholeColumns)
        for (int r = 1; r < rows_; ++r)
            store(c, r, derive(grid, drawn, c, r).state);
    marked_.clear();
    markedCells_ = 0;
}

bool PendingCells::refreshCell(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) {
    if (col < 1 || row < 1 || col >= cols_ || row >= rows_ || !sameShape(grid))
        return false;
    return store(col, row, derive(grid, drawn, col, row).state);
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

UString PendingCells::reason(const StringGrid& grid, const DrawnTexts& drawn, int col, int row) const {
    if (col < 1 || row < 1 || col >= grid.ColCount() || row >= grid.RowCount())
        return {};
    return derive(grid, drawn, col, row).reason;
}

void PendingCells::failed(const StringGrid& grid, int col, int row, UString reason) {
    failures_[{col, row}] = Outcome{grid.cell(col, row), grid.object(col, row), std::move(reason)};
    mark({col, row, col, row});
}

void PendingCells::warned(const StringGrid& grid, int col, int row, UString warning) {
    warnings_[{col, row}] = Outcome{grid.cell(col, row), grid.object(col, row), std::move(warning)};
    mark({col, row, col, row});
}

void PendingCells::markOutcomes(const Outcomes& outcomes) {
    for (const auto& [cell, outcome] : outcomes)
        mark({cell.first, cell.second, cell.first, cell.second});
}

void PendingCells::forgetFailures() {
    markOutcomes(failures_);
    markOutcomes(warnings_);
    failures_.clear();
    warnings_.clear();
}

void PendingCells::tableRead(const std::vector<LeftOutText>& leftOut) {
    hidden_.clear();
    for (const LeftOutText& left : leftOut)
        if (left.col != 0)
            hidden_[{left.col, left.row}].push_back(left.textIndex);
    ++tablesRead_;
}

} // namespace qv
