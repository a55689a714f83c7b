#include "grid/pending_look.h"

namespace qv {

PendingLook pendingLook(PendingState state) {
    // The tints stay light, so the text stays readable on white, on the grey of a column that cannot take new
    // texts and on the selection.
    switch (state) {
    case PendingState::Unchanged:
        return {};
    case PendingState::Changed:
        return {255, 200, 60, 90, false, false};
    case PendingState::Erased:
        return {150, 150, 150, 110, false, false};
    case PendingState::Added:
        return {80, 190, 90, 80, false, false};
    case PendingState::Failed:
        return {220, 0, 0, 255, true, false};
    case PendingState::Refused:
        return {220, 0, 0, 255, true, true};
    }
    return {};
}

} // namespace qv
