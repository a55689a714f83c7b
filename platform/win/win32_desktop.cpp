/*
 * Reads the tick counter and modifier keys and pauses the calling thread through Win32.
 */
#include "platform/win/win32_desktop.h"

#include <windows.h>

namespace qv::platform::win {
namespace {
bool keyHeld(int virtualKey) {
    // The high bit marks a key that is down, which makes the SHORT negative.
    return GetKeyState(virtualKey) < 0;
}
} // namespace

std::uint32_t tickCount() {
    return GetTickCount();
}

void sleepMilliseconds(int milliseconds) {
    // A negative count cast to DWORD would wait for weeks, or for ever at -1.
    Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

bool ctrlHeld() {
    return keyHeld(VK_CONTROL);
}

bool shiftHeld() {
    return keyHeld(VK_SHIFT);
}

} // namespace qv::platform::win
