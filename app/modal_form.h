#pragma once
// A dialog shown modally: its handlers set the result, and the display ends once the result is not None.
#include "app/controls.h"

namespace qv {

enum class ModalResult { None = 0, OK = 1, Cancel = 2 };

class ModalFormModel : public ControlModel {
public:
    ModalResult modalResult() const { return modalResult_; }
    // Observers learn of it, so that the display can end.
    void setModalResult(ModalResult result) {
        modalResult_ = result;
        notify();
    }

private:
    ModalResult modalResult_ = ModalResult::None;
};

} // namespace qv
