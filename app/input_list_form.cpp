/*
 * Turns a double click, Enter, Escape or a switch to another application into the modal result
 * that ends the popup's display.
 */
#include "app/input_list_form.h"

namespace qv {

void TInputListForm::ListBox1DblClick() {
    setModalResult(ModalResult::OK);
}

void TInputListForm::ListBox1KeyDown(std::uint16_t& key, ShiftState) {
    if (key == vk::Return)
        setModalResult(ModalResult::OK);
    else if (key == vk::Escape)
        setModalResult(ModalResult::Cancel);
}

void TInputListForm::ApplicationDeactivated() {
    setModalResult(ModalResult::Cancel);
}

} // namespace qv
