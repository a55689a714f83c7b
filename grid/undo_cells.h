#pragma once
// The cell edit journal: the text each cell had when the cell editor took it up, newest undone first, one
// stack per grid.
#include "base/ustring.h"

#include <memory>
#include <vector>

namespace qv {

class StringGrid;

class TUndoCell {
public:
    StringGrid* Grid() const { return FGrid; }
    void setGrid(StringGrid* grid) { FGrid = grid; }
    const UString& Text() const { return FText; }
    void setText(const UString& text) { FText = text; }
    int X() const { return FX; }
    void setX(int x) { FX = x; }
    int Y() const { return FY; }
    void setY(int y) { FY = y; }
    int UndoLevel() const { return FUndoLevel; }
    void setUndoLevel(int level) { FUndoLevel = level; }

private:
    StringGrid* FGrid = nullptr;
    UString FText;
    int FX = 0;
    int FY = 0;
    int FUndoLevel = 0;
};

class TUndoCells {
public:
    TUndoCells() = default;
    TUndoCells(const TUndoCells&) = delete;
    TUndoCells& operator=(const TUndoCells&) = delete;
    virtual ~TUndoCells();

    int Count() const { return static_cast<int>(FList.size()); }
    // 0 means no limit, and nothing sets another value.
    int UndoLevels() const { return FUndoLevels; }
    void setUndoLevels(int levels) { FUndoLevels = levels; }

    // Records the cell's current text as aGrid's newest entry.
    TUndoCell* Add(StringGrid* aGrid, int ACol, int ARow);
    void Clear();
    // Writes aGrid's newest entry back into its cell and moves the cursor there. Entries for cells the grid
    // no longer has (a smaller table was acquired since) are dropped on the way.
    void Undo(StringGrid* aGrid);

private:
    TUndoCell* GetItem(int X) const { return FList[static_cast<std::size_t>(X)].get(); }
    // List position of aGrid's entry with the highest level; -1 when it has none.
    int newestOf(const StringGrid* aGrid) const;

    std::vector<std::unique_ptr<TUndoCell>> FList;
    int FUndoLevels = 0;
};

} // namespace qv
