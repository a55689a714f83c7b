#include "ui/win32/modal_loop.h"

namespace qv::win32 {

ModalResult runModal(HWND dialog, HWND owner, ModalFormModel& form) {
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    MSG message{};
    while (form.modalResult() == ModalResult::None && IsWindowVisible(dialog)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit request belongs to the program's own loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            form.setModalResult(ModalResult::Cancel);
            break;
        }
        if (IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner takes its input back before the dialog goes, so that the activation passes to it.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    if (owner)
        SetActiveWindow(owner);
    return form.modalResult() == ModalResult::None ? ModalResult::Cancel : form.modalResult();
}

} // namespace qv::win32
