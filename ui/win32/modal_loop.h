#pragma once
// A window shown modally over its owner: the owner takes no input until the window's form has a result.
#include "app/modal_form.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

// Shows dialog, runs the messages until form has a result (or the program is asked to quit, which ends it as
// cancelled), hides dialog and gives the owner back its input and activation. The form's result is cleared by
// its caller before.
ModalResult runModal(HWND dialog, HWND owner, ModalFormModel& form);

} // namespace qv::win32
