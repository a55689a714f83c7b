#pragma once
// The candidate popup: a list of texts shown modally just above the current cell, or below it near the screen's top.
#include "app/modal_form.h"
#include "grid/grid_input.h"

#include <cstdint>

namespace qv {

class TInputListForm : public ModalFormModel {
public:
    // The designed client area is 296 x 200; a thin border and a sizing frame of 4 pixels surround it.
    static constexpr int kFrame = 4;

    // Width and Height are the outer size; the view writes back a size the user gives it with the frame.
    WindowModel Window{u"入力候補", 296 + 2 * kFrame, 200 + 2 * kFrame};
    ListBoxModel ListBox1;

    void ListBox1DblClick();
    // Enter confirms and Escape cancels; other keys are the list box's own.
    void ListBox1KeyDown(std::uint16_t& key, ShiftState shift);
    // The user switched to another application while the popup was shown: it closes as cancelled. The view
    // also tells the main window to draw its frame inactive.
    void ApplicationDeactivated();
};

} // namespace qv
