#include "grid/undo_cells.h"

#include "grid/string_grid.h"

namespace qv {

TUndoCells::~TUndoCells() {
    Clear();
}

int TUndoCells::newestOf(const StringGrid* aGrid) const {
    int best = -1;
    int bestLevel = -1;
    for (int i = 0; i < Count(); ++i) {
        const TUndoCell* entry = GetItem(i);
        if (entry->Grid() == aGrid && entry->UndoLevel() > bestLevel) {
            best = i;
            bestLevel = entry->UndoLevel();
        }
    }
    return best;
}

TUndoCell* TUndoCells::Add(StringGrid* aGrid, int ACol, int ARow) {
    const int newest = newestOf(aGrid);
    auto entry = std::make_unique<TUndoCell>();
    entry->setGrid(aGrid);
    entry->setX(ACol);
    entry->setY(ARow);
    entry->setText(aGrid->cell(ACol, ARow));
    entry->setUndoLevel(newest < 0 ? 0 : GetItem(newest)->UndoLevel() + 1);
    FList.push_back(std::move(entry));
    return FList.back().get();
}

void TUndoCells::Clear() {
    FList.clear();
}

void TUndoCells::Undo(StringGrid* aGrid) {
    for (int newest = newestOf(aGrid); newest >= 0; newest = newestOf(aGrid)) {
        // Taken off the list before the cell is written: an editor open on the cell reloads it and records a
        // new entry, which then takes this entry's level and keeps the levels free of gaps.
        std::unique_ptr<TUndoCell> entry = std::move(FList[static_cast<std::size_t>(newest)]);
        FList.erase(FList.begin() + newest);
        if (!aGrid->contains(entry->X(), entry->Y()))
            continue;
        aGrid->setCell(entry->X(), entry->Y(), entry->Text());
        aGrid->setCol(entry->X());
        aGrid->setRow(entry->Y());
        return;
    }
}

} // namespace qv
