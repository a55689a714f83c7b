#pragma once
// The modifier keys as they were when the message being handled was posted.
#include "grid/grid_input.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

inline ShiftState keyboardShiftState() {
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// Mouse messages carry Shift and Ctrl themselves.
inline ShiftState mouseShiftState(WPARAM wParam) {
    return {(wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

} // namespace qv::win32
