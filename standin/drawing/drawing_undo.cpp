#include "standin/drawing/drawing.h"

namespace qv::standin {

void Drawing::startUndoMark() {
    if (undoMarkDepth_++ == 0)
        undoSteps_.push_back({{}, modified_});
}

void Drawing::endUndoMark() {
    if (undoMarkDepth_ == 0)
        return;
    // Marks around no edit leave no step to take back.
    if (--undoMarkDepth_ == 0 && undoSteps_.back().records.empty())
        undoSteps_.pop_back();
}

void Drawing::record(UndoRecord record) {
    if (undoing_)
        return;
    if (undoMarkDepth_ == 0)
        undoSteps_.push_back({{}, modified_});
    undoSteps_.back().records.push_back(std::move(record));
}

bool Drawing::undo() {
    // Within marks the step is still being made; the host takes back only finished ones.
    if (undoSteps_.empty() || undoMarkDepth_ > 0)
        return false;
    UndoStep step = std::move(undoSteps_.back());
    undoSteps_.pop_back();
    // Putting the old state back is no edit of its own to record.
    undoing_ = true;
    for (auto record = step.records.rbegin(); record != step.records.rend(); ++record) {
        const auto at = position(record->id);
        if (!at)
            continue;
        Entity& entity = entities_[*at];
        switch (record->edit) {
        case UndoRecord::Edit::Copied:
            // The copy stays in the list, erased, so that ids and slots stay where they are.
            entity.erased = true;
            break;
        case UndoRecord::Edit::Erased:
            entity.erased = false;
            break;
        case UndoRecord::Edit::TextSet:
            setText(entity, record->text);
            entity.changed = record->wasChanged;
            break;
        case UndoRecord::Edit::MTextSet:
            setMText(entity, record->mtext);
            entity.changed = record->wasChanged;
            break;
        case UndoRecord::Edit::InsertSet:
            inserts_[entity.slot] = record->insert;
            entity.changed = record->wasChanged;
            break;
        case UndoRecord::Edit::TableCellSet:
            setTableCell(entity, record->cellRow, record->cellCol, record->cellContent);
            entity.changed = record->wasChanged;
            break;
        }
        update(entity.id);
    }
    undoing_ = false;
    modified_ = step.wasModified;
    if (onModified)
        onModified();
    regen();
    return true;
}

} // namespace qv::standin
