#pragma once
// A person at the Win32 shell's real windows: keys and mouse clicks through SendInput, so that they pass
// through the system's input queue, its focus and its translation into WM_KEYDOWN / WM_CHAR / WM_KEYUP; the
// message loop run while waiting for what they cause; the system clipboard and message boxes.
#include "base/ustring.h"
#include "ui/win32/grid_window.h"

#include "ui/win32/windows_api.h"

#include <chrono>
#include <functional>
#include <initializer_list>

namespace qv::win32::testing {

// Handles messages until the condition holds or the time is up; the condition's last answer.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
// Handles what the queue holds, then a little longer for input to arrive.
void settle();

// Keys through the system's input queue; modifiers are held around the key.
void press(WORD virtualKey, std::initializer_list<WORD> modifiers = {});
// Characters as an input method delivers them: one WM_CHAR per UTF-16 unit.
void type(const char16_t* text);
// A left click (two for a double click) at the middle of a cell in view.
bool clickCell(const GridWindow& grid, int col, int row, int clicks = 1);
// Makes the window the foreground window with focus on the given child.
bool focus(HWND window, HWND child);

// The next message box this thread shows is read and closed with OK as soon as it appears.
void answerNextMessageBox(std::function<void(const UString& text)> read);

// The real Windows clipboard, as another program would use it.
UString clipboardText();
bool setClipboardText(const UString& text);

} // namespace qv::win32::testing
