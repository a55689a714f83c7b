#pragma once
// The string grid as the handlers see it: cells with a text and a 64-bit object reference, fixed rows and
// columns, column widths and row heights, the selection between an anchor and the cursor, and the
// notifications the handlers rely on. Views only paint it and feed it input.
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

struct GridCell {
    UString text;
    std::int64_t object = 0;
};

class StringGrid {
public:
    static constexpr int kDefaultColWidth = 40;
    static constexpr int kDefaultRowHeight = 20;

    StringGrid(int colCount = 5, int rowCount = 5);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Cells that stay keep their content; a fixed count that no longer fits is lowered to count - 1.
    void setColCount(int count);
    void setRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    // Must be below the column (row) count; larger values are lowered to count - 1.
    void setFixedCols(int count);
    void setFixedRows(int count);

    bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_; }
    // Outside the grid a read gives an empty cell and a write is dropped: remembered coordinates may outlive
    // the table they were taken in.
    const UString& cell(int col, int row) const;
    void setCell(int col, int row, const UString& text);
    std::int64_t object(int col, int row) const;
    void setObject(int col, int row, std::int64_t object);
    // Empties every cell, fixed ones included.
    void clearCells();
    // How many cells of the column in rows 1 and below hold an object id: kept current so that painting does
    // not rescan columns.
    int objectCountBelowRow0(int col) const;

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    int Col() const { return col_; }
    int Row() const { return row_; }
    // Cursor moves: the selection notification first, the move, the new cell alone selected, then the click
    // notification. Setting the value the cursor already has does nothing.
    void setCol(int col);
    void setRow(int row);
    GridRect Selection() const;
    // Anchor on the top-left, cursor on the bottom-right cell; no notification, no scrolling.
    void setSelection(const GridRect& rect);

    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void setLeftCol(int col);
    void setTopRow(int row);

    // Repainting is held back between these; the last endUpdate tells the views once.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return updateLock_ > 0; }

    // Handlers of the owning window.
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    std::function<void()> onClick;

    // Views: told that something they show changed.
    std::function<void()> onChanged;

protected:
    void moveCurrent(int col, int row);
    void changed();

private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col);
    }
    void resize(int colCount, int rowCount);
    void keepCursorInside();

    int colCount_;
    int rowCount_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::vector<GridCell> cells_;
    std::vector<int> objectCounts_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int col_ = 1;
    int row_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int leftCol_ = 1;
    int topRow_ = 1;
    int updateLock_ = 0;
    bool changedWhileLocked_ = false;
};

// The destination takes the source's row and column counts and every cell's text and object; widths, heights,
// fixed counts and the selection stay the destination's own.
void CopyGrid(const StringGrid& source, StringGrid& destination);

} // namespace qv
