/*
 * Keeps the grid's cells in one row-by-row array that copied grids may share, and holds everything
 * derived from it in step. A write compares first, takes a private array through ownCells when the
 * current one is shared, and then tells the owner which cell changed. Views are told separately
 * through changed(), which beginUpdate and endUpdate hold back to a single notification. Cursor,
 * merged fields and open editor depend on each other, so a new shape or fixed count first pulls
 * the cursor inside and then drops an editor left on the wrong cell.
 */
#include "grid/string_grid.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {
// Reads hand out references, so an empty answer needs a string that outlives the call.
const UString kEmpty;
}

// Starts at 0 by 0, a shape resize cannot be asked for after its lower bound of 1, so the first
// call gets past the same-shape check and makes the cells.
StringGrid::StringGrid(int colCount, int rowCount) : colCount_(0), rowCount_(0) {
    resize(colCount, rowCount);
}

void StringGrid::resize(int colCount, int rowCount, const StringGrid* cellsOf) {
    colCount = std::max(colCount, 1);
    rowCount = std::max(rowCount, 1);
    // Leaves even when cellsOf is given: CopyGrid relies on shareCells to take over the cells of a
    // grid of equal shape.
    if (colCount == colCount_ && rowCount == rowCount_)
        return;
    auto cells = cellsOf ? cellsOf->cells_
                         : std::make_shared<std::vector<GridCell>>(static_cast<std::size_t>(colCount) *
                                                                   static_cast<std::size_t>(rowCount));
    std::vector<int> counts(static_cast<std::size_t>(colCount), 0);
    std::unordered_map<std::size_t, UString> notes;
    const int keepCols = std::min(colCount, colCount_);
    const int keepRows = std::min(rowCount, rowCount_);
    // Cells another grid still shares are copied, not taken from it.
    const bool shared = cells_.use_count() > 1;
    for (int r = 0; r < keepRows; ++r) {
        for (int c = 0; c < keepCols; ++c) {
            // The new position uses the new column count, while index() still works with the old
            // one: going from 5 to 7 columns, cell (2, 3) moves from 17 to 23.
            const std::size_t to =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(colCount) + static_cast<std::size_t>(c);
            if (!cellsOf) {
                GridCell& target = (*cells)[to];
                GridCell& from = (*cells_)[index(c, r)];
                target = shared ? from : std::move(from);
                // Row 0 is left out, as in setObject, so that the count stays that of rows 1 and
                // below.
                if (r >= 1 && target.object != 0)
                    ++counts[static_cast<std::size_t>(c)];
            }
            // Notes are not part of the shared array, so they are carried over by position even
            // when the cells come from another grid.
            if (const auto note = notes_.find(index(c, r)); note != notes_.end())
                notes.emplace(to, std::move(note->second));
        }
    }
    cells_ = std::move(cells);
    notes_ = std::move(notes);
    objectCounts_ = cellsOf ? cellsOf->objectCounts_ : std::move(counts);
    // One fresh stamp serves every column: it only has to differ from the stamps handed out
    // before.
    objectStamps_.assign(static_cast<std::size_t>(colCount), ++lastObjectStamp_);
    colWidths_.resize(static_cast<std::size_t>(colCount), kDefaultColWidth);
    rowHeights_.resize(static_cast<std::size_t>(rowCount), kDefaultRowHeight);
    // The counts change only after the copying, because index() reads the old cells through them.
    colCount_ = colCount;
    rowCount_ = rowCount;
    // At least one column stays scrollable; a grid of one column ends up with no fixed ones.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    // The region map is laid out for the old column count, so it goes before the editor check
    // below looks up a field through it.
    forgetRegions();
    keepCursorInside();
    dropStrandedEditor();
    everyCellChanged();
    changed();
}

void StringGrid::setColCount(int count) {
    resize(count, rowCount_);
}
void StringGrid::setRowCount(int count) {
    resize(colCount_, count);
}

void StringGrid::setFixedCols(int count) {
    const int previous = fixedCols_;
    fixedCols_ = std::clamp(count, 0, colCount_ - 1);
    // A view at its first scrollable column stays at the first one: columns that stop being fixed would
    // otherwise lie left of the view, where no scroll bar reaches when the table fits.
    if (leftCol_ <= previous)
        leftCol_ = fixedCols_;
    // Raising the count can leave the cursor in a fixed column. It is moved first, since the
    // editor check compares against the cursor's final cell.
    keepCursorInside();
    dropStrandedEditor();
    changed();
}

void StringGrid::setFixedRows(int count) {
    const int previous = fixedRows_;
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    if (topRow_ <= previous)
        topRow_ = fixedRows_;
    keepCursorInside();
    dropStrandedEditor();
    changed();
}

// Only clears the flag and does not go through hideEditor, so no handler runs in the middle of a
// change of shape.
void StringGrid::dropStrandedEditor() {
    // Its cell may be gone, fixed or no longer current; every change it made is in the cell already.
    if (editorOpen_ && (!editsCursorCell(editorCol_, editorRow_) || !contains(editorCol_, editorRow_) ||
                        isFixed(editorCol_, editorRow_)))
        editorOpen_ = false;
}

void StringGrid::forgetRegions() {
    regions_.clear();
    regionOf_.clear();
}

// Regions are taken in the order given: one that overlaps a region already accepted is dropped,
// and the earlier one stays.
void StringGrid::setMergedRegions(std::vector<MergedRegion> regions) {
    forgetRegions();
    // Row 0 and column 0 are refused whatever the fixed counts are, and so is a region of a single
    // cell. The bounds are settled here, before index() is used on the region's cells.
    const auto fits = [this](const MergedRegion& m) {
        const GridRect& r = m.cells;
        return r.Left >= 1 && r.Top >= 1 && r.Left <= r.Right && r.Top <= r.Bottom && r.Right < colCount_ &&
               r.Bottom < rowCount_ && (r.Left < r.Right || r.Top < r.Bottom) && m.textCol >= r.Left &&
               m.textCol <= r.Right && m.textRow >= r.Top && m.textRow <= r.Bottom;
    };
    for (MergedRegion& region : regions) {
        if (!fits(region))
            continue;
        const GridRect r = region.cells;
        bool apart = true;
        for (int row = r.Top; row <= r.Bottom && apart; ++row)
            for (int col = r.Left; col <= r.Right && apart; ++col)
                apart = regionOf_.empty() || regionOf_[index(col, row)] < 0;
        if (!apart)
            continue;
        // The map is made with the first accepted region, so a grid without fields has none and
        // regionAt can answer at once.
        if (regionOf_.empty())
            regionOf_.assign(cells_->size(), -1);
        // The region is appended after this loop, so the current size of regions_ is the index it
        // will get.
        for (int row = r.Top; row <= r.Bottom; ++row)
            for (int col = r.Left; col <= r.Right; ++col)
                regionOf_[index(col, row)] = static_cast<int>(regions_.size());
        regions_.push_back(std::move(region));
    }
    toRegionStart(col_, row_);
    toRegionStart(anchorCol_, anchorRow_);
    dropStrandedEditor();
    changed();
}

// A field whose top-left cell the user froze is shown as its lattice cells: half of it would scroll under the
// other half.
const MergedRegion* StringGrid::regionAt(int col, int row) const {
    // The pointer returned below leads into regions_ and holds only until the regions are set anew
    // or forgotten.
    if (regionOf_.empty() || !contains(col, row))
        return nullptr;
    const int i = regionOf_[index(col, row)];
    if (i < 0)
        return nullptr;
    const MergedRegion& region = regions_[static_cast<std::size_t>(i)];
    return isFixed(region.cells.Left, region.cells.Top) ? nullptr : &region;
}

// Changes its arguments only for a field's top-left cell. With a field over columns 2 to 4 and
// rows 5 to 6 whose text lies in (3, 6), (2, 5) becomes (3, 6), while (3, 5) and even (3, 6)
// itself give false.
bool StringGrid::textCellOf(int& col, int& row) const {
    const MergedRegion* region = regionAt(col, row);
    if (!region)
        return true;
    if (col != region->cells.Left || row != region->cells.Top)
        return false;
    col = region->textCol;
    row = region->textRow;
    return true;
}

const UString& StringGrid::shownText(int col, int row) const {
    // The condition runs first and may redirect col and row, so cell() reads the field's text
    // cell.
    return textCellOf(col, row) ? cell(col, row) : kEmpty;
}

void StringGrid::toRegionStart(int& col, int& row) const {
    if (const MergedRegion* region = regionAt(col, row)) {
        col = region->cells.Left;
        row = region->cells.Top;
    }
}

// Unlike textCellOf, accepts any cell of the field, since the cursor need not stand on its
// top-left one.
void StringGrid::editCellOf(int& col, int& row) const {
    if (const MergedRegion* region = regionAt(col, row)) {
        col = region->textCol;
        row = region->textRow;
    }
}

// The editor's cell is the one holding the text, which in a field can differ from the cursor's, so
// the cursor is translated before comparing.
bool StringGrid::editsCursorCell(int col, int row) const {
    int c = col_;
    int r = row_;
    editCellOf(c, r);
    return c == col && r == row;
}

void StringGrid::keepCursorInside() {
    // std::clamp requires a lower bound no greater than the upper one, hence the max.
    auto inside = [](int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); };
    col_ = inside(col_, fixedCols_, colCount_ - 1);
    row_ = inside(row_, fixedRows_, rowCount_ - 1);
    anchorCol_ = inside(anchorCol_, fixedCols_, colCount_ - 1);
    anchorRow_ = inside(anchorRow_, fixedRows_, rowCount_ - 1);
    leftCol_ = inside(leftCol_, fixedCols_, colCount_ - 1);
    topRow_ = inside(topRow_, fixedRows_, rowCount_ - 1);
}

// Call this only when a write is certain: it copies the whole array if another grid shares it.
// References taken from the old array do not see the write.
std::vector<GridCell>& StringGrid::ownCells() {
    if (cells_.use_count() > 1)
        cells_ = std::make_shared<std::vector<GridCell>>(*cells_);
    return *cells_;
}

const UString& StringGrid::cell(int col, int row) const {
    return contains(col, row) ? (*cells_)[index(col, row)].text : kEmpty;
}

void StringGrid::setCell(int col, int row, const UString& text) {
    if (!contains(col, row))
        return;
    // A text taken from these very cells outlives ownCells' copy: the grid sharing them still holds them.
    if ((*cells_)[index(col, row)].text != text) {
        ownCells()[index(col, row)].text = text;
        cellChanged(col, row);
    }
    // The editor reloads even when the text is the same, so it drops what it showed in favour of
    // the cell.
    if (editorOpen_ && col == editorCol_ && row == editorRow_)
        loadEditor();
    changed();
}

std::int64_t StringGrid::object(int col, int row) const {
    return contains(col, row) ? (*cells_)[index(col, row)].object : 0;
}

void StringGrid::setObject(int col, int row, std::int64_t object) {
    if (!contains(col, row))
        return;
    const std::int64_t before = (*cells_)[index(col, row)].object;
    if (row >= 1)
        objectCounts_[static_cast<std::size_t>(col)] += (object != 0) - (before != 0);
    // The difference is +1 for 0 to 7, 0 for 7 to 9 and -1 for 9 to 0. The stamp below moves in
    // all three cases, and for row 0 as well.
    if (before != object) {
        objectStamps_[static_cast<std::size_t>(col)] = ++lastObjectStamp_;
        ownCells()[index(col, row)].object = object;
        cellChanged(col, row);
    }
    changed();
}

const UString& StringGrid::cellNote(int col, int row) const {
    if (!contains(col, row))
        return kEmpty;
    const auto note = notes_.find(index(col, row));
    return note != notes_.end() ? note->second : kEmpty;
}

void StringGrid::setCellNote(int col, int row, const UString& note) {
    if (!contains(col, row))
        return;
    if (cellNote(col, row) != note) {
        // An empty note is erased rather than stored, so the map holds entries only for cells that
        // have one.
        if (note.empty())
            notes_.erase(index(col, row));
        else
            notes_[index(col, row)] = note;
        cellChanged(col, row);
    }
    changed();
}

void StringGrid::clearCells() {
    // Cells another grid still shares are left to it; cells of this grid alone are emptied where they are, as a
    // second array of a large table's size next to the first would only be thrown away.
    if (cells_.use_count() > 1) {
        cells_ = std::make_shared<std::vector<GridCell>>(cells_->size());
    } else {
        for (GridCell& cell : *cells_) {
            // Swapped out, a long text gives its memory back, which assigning an empty one would keep.
            GridCell empty;
            std::swap(cell, empty);
        }
    }
    notes_.clear();
    std::fill(objectCounts_.begin(), objectCounts_.end(), 0);
    std::fill(objectStamps_.begin(), objectStamps_.end(), ++lastObjectStamp_);
    forgetRegions();
    // The editor stays open over the emptied cell and loads its text again.
    if (editorOpen_)
        loadEditor();
    everyCellChanged();
    changed();
}

std::uint64_t StringGrid::objectStamp(int col) const {
    // 0 is no column's stamp, as the first one handed out is 1.
    return col >= 0 && col < colCount_ ? objectStamps_[static_cast<std::size_t>(col)] : 0;
}

int StringGrid::objectCountBelowRow0(int col) const {
    return col >= 0 && col < colCount_ ? objectCounts_[static_cast<std::size_t>(col)] : 0;
}

int StringGrid::colWidth(int col) const {
    return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : kDefaultColWidth;
}

void StringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= colCount_)
        return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    changed();
}

int StringGrid::rowHeight(int row) const {
    return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)] : kDefaultRowHeight;
}

void StringGrid::setRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[static_cast<std::size_t>(row)] = height;
    changed();
}

void StringGrid::setCol(int col) {
    moveCurrent(col, row_);
}
void StringGrid::setRow(int row) {
    moveCurrent(col_, row);
}

void StringGrid::moveCursorTo(int col, int row) {
    moveCurrent(col, row);
}

bool StringGrid::isCursorCell(int col, int row) const {
    const MergedRegion* region = regionAt(col, row);
    return !region || (region->cells.Left == col && region->cells.Top == row);
}

void StringGrid::moveCurrent(int col, int row, bool keepAnchor) {
    // Resolved before the comparison, so a move within the cursor's own field does nothing: with a
    // field over columns 2 to 4 and the cursor on 2, a move to 3 in that row becomes 2 and ends
    // here.
    toRegionStart(col, row);
    if (!contains(col, row) || (col == col_ && row == row_))
        return;
    bool canSelect = true;
    // The handler is asked while Col() and Row() still give the old cell; a refusal leaves cursor,
    // anchor and editor as they were.
    if (onSelectCell)
        onSelectCell(col, row, canSelect);
    if (!canSelect)
        return;
    // The cursor moves before the editor closes and the anchor after it: the close reports the selection from
    // the old anchor to the new cell.
    col_ = col;
    row_ = row;
    hideEditor();
    if (!keepAnchor) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    scrollToCursor();
    changed(false);
    // Comes last, so the handler finds the cursor, the anchor and the scroll position already
    // settled.
    if (onClick)
        onClick();
}

GridRect StringGrid::Selection() const {
    // The cursor may lie left of or above the anchor, so each side is sorted on its own.
    return {std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
            std::max(anchorRow_, row_)};
}

// Clamps to 0 and not to the fixed counts, so unlike keepCursorInside it can put the cursor or the
// anchor on a fixed cell.
void StringGrid::setSelection(const GridRect& rect) {
    // Remembered rectangles can outlive the table they were taken in.
    anchorCol_ = std::clamp(rect.Left, 0, colCount_ - 1);
    anchorRow_ = std::clamp(rect.Top, 0, rowCount_ - 1);
    col_ = std::clamp(rect.Right, 0, colCount_ - 1);
    row_ = std::clamp(rect.Bottom, 0, rowCount_ - 1);
    if (editorOpen_ && !editsCursorCell(editorCol_, editorRow_))
        hideEditor();
    changed(false);
}

DrawState StringGrid::drawStateOf(int col, int row) const {
    DrawState state;
    state.Fixed = isFixed(col, row);
    const GridRect sel = Selection();
    // Fixed cells are not shown as selected even when the selection reaches over them.
    state.Selected = !state.Fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    state.Focused = col == col_ && row == row_;
    return state;
}

void StringGrid::setLeftCol(int col) {
    leftCol_ = std::clamp(col, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    changed(false);
}

void StringGrid::setTopRow(int row) {
    topRow_ = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    changed(false);
}

void StringGrid::setVisibleCells(int cols, int rows) {
    // With 0 visible columns scrollToCursor would place the first column one past the cursor.
    visibleCols_ = std::max(cols, 1);
    visibleRows_ = std::max(rows, 1);
    scrollToCursor();
    changed(false);
}

// Scrolls no further than needed: with 5 visible columns from column 1, a cursor on 8 makes 4 the
// first column, so 4 to 8 show. A cursor in a fixed column leaves the horizontal position alone.
void StringGrid::scrollToCursor() {
    if (col_ >= fixedCols_) {
        if (col_ < leftCol_)
            leftCol_ = col_;
        else if (col_ >= leftCol_ + visibleCols_)
            leftCol_ = col_ - visibleCols_ + 1;
    }
    if (row_ >= fixedRows_) {
        if (row_ < topRow_)
            topRow_ = row_;
        else if (row_ >= topRow_ + visibleRows_)
            topRow_ = row_ - visibleRows_ + 1;
    }
}

void StringGrid::beginUpdate() {
    ++updateLock_;
}

void StringGrid::endUpdate() {
    // A surplus endUpdate is ignored, so the lock cannot go below zero; in nested pairs only the
    // outermost one notifies.
    if (updateLock_ > 0 && --updateLock_ == 0 && changedWhileLocked_) {
        changedWhileLocked_ = false;
        // Passes false because lookStamp_ already moved with each change during the lock; moving
        // it here would make a mere scroll look like a change of content.
        changed(false);
    }
}

void StringGrid::changed(bool looks) {
    if (looks)
        ++lookStamp_;
    if (updateLock_ > 0) {
        changedWhileLocked_ = true;
        return;
    }
    views_.notify();
}

// Both grids must have the same shape, as one index serves both arrays.
void StringGrid::shareCells(const StringGrid& source) {
    if (cells_ != source.cells_) {
        for (int r = 0; r < rowCount_; ++r) {
            for (int c = 0; c < colCount_; ++c) {
                const GridCell& from = (*source.cells_)[index(c, r)];
                const GridCell& to = (*cells_)[index(c, r)];
                // Cells are reported before the array is replaced, so an owner reading the grid
                // from the handler still gets the old content. A cell whose text and object both
                // differ is reported twice.
                if (to.text != from.text)
                    cellChanged(c, r);
                if (to.object != from.object) {
                    objectStamps_[static_cast<std::size_t>(c)] = ++lastObjectStamp_;
                    cellChanged(c, r);
                }
            }
        }
        cells_ = source.cells_;
        // The counts follow from the array and are taken with it, while the stamps stay this
        // grid's own and move only for columns whose objects differ.
        objectCounts_ = source.objectCounts_;
    }
    if (editorOpen_)
        loadEditor();
    changed();
}

void CopyGrid(const StringGrid& source, StringGrid& destination) {
    destination.beginUpdate();
    // For a new shape this adopts the source's array and reports the whole grid, and shareCells
    // then finds nothing to compare. For an equal shape it does nothing, so merged fields stay and
    // shareCells reports cell by cell. The lock around both leaves the views one notification.
    destination.resize(source.ColCount(), source.RowCount(), &source);
    destination.shareCells(source);
    destination.endUpdate();
}

} // namespace qv
