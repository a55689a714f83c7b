/*
 * Builds a scale from the system's resolution.
 */
#include "ui/win32/dpi_scale.h"

namespace qv::win32 {

DpiScale DpiScale::of(HWND window) {
    // An invalid handle gives 0, which the constructor makes 96.
    return DpiScale(static_cast<int>(window ? GetDpiForWindow(window) : GetDpiForSystem()));
}

} // namespace qv::win32
