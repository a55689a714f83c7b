/*
 * Starts the replace dialog with its box checked and both texts empty, and turns its buttons into
 * modal results.
 */
#include "app/text_tikan_form.h"

namespace qv {

TnTextTikanForm::TnTextTikanForm() {
    CheckBox1.setChecked(true);
    FormCreate();
}

void TnTextTikanForm::FormCreate() {
    Edit1.setText(UString());
    Edit2.setText(UString());
}

void TnTextTikanForm::Button1Click() {
    setModalResult(ModalResult::OK);
}
void TnTextTikanForm::Button2Click() {
    setModalResult(ModalResult::Cancel);
}

} // namespace qv
