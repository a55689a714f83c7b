/*
 * Plays the user for the window tests: keys, text and clicks enter through SendInput, and message
 * boxes and the clipboard are handled from the same thread. Injected input only lands in a queue,
 * so nothing happens until pumpUntil or settle runs the message loop. A caller therefore sends
 * first, then pumps for the expected state. Input goes to whatever window has the foreground,
 * which is why focus comes before press and type.
 */
#include "tests/win32/shell_input.h"

#include "ui/win32/main_window.h"
#include "ui/win32/wide_text.h"

#include <cstring>
#include <thread>
#include <vector>

namespace qv::win32::testing {

namespace {

INPUT keyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
} // namespace

// Empties the queue before each look at the condition, so the condition sees the effect of all
// messages so far. It is tested at least once, even with a limit of zero, and once more after the
// time has run out during a pass.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A key taken by the dialog routing must not be dispatched as well, or it would act
            // twice.
            if (routeDialogKeys(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Pumps for 150 ms with no state to wait for, which gives painting and short timers a chance to
// run.
void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    pumpUntil([end] { return std::chrono::steady_clock::now() > end; });
}

// Modifiers go down in the given order and come up in reverse around the key. Ctrl with Return
// gives Ctrl down, Return down, Return up, Ctrl up. One SendInput call keeps other input from
// slipping in between.
void press(WORD virtualKey, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(virtualKey, false));
    inputs.push_back(keyInput(virtualKey, true));
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        inputs.push_back(keyInput(*it, true));
    send(std::move(inputs));
}

void type(const char16_t* text) {
    std::vector<INPUT> inputs;
    for (const char16_t* unit = text; *unit; ++unit) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the scan code carries a UTF-16 unit and the virtual key stays
            // 0, so the text does not depend on the keyboard layout. "15" makes four events, a
            // down and an up for each digit.
            input.ki.wScan = *unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    send(std::move(inputs));
}

bool clickCell(const GridWindow& grid, int col, int row, int clicks) {
    const auto cell = grid.cellRect(col, row);
    if (!cell)
        return false;
    const POINT at = grid.clientToScreen({(cell->left + cell->right) / 2, (cell->top + cell->bottom) / 2});
    SetCursorPos(at.x, at.y);
    std::vector<INPUT> inputs;
    // Both clicks of a double click go out in one batch, close enough in time and at one point for
    // Windows to pair them.
    for (int i = 0; i < clicks; ++i) {
        for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = flag;
            inputs.push_back(input);
        }
    }
    send(std::move(inputs));
    return true;
}

bool focus(HWND window, HWND child) {
    SetForegroundWindow(window);
    SetFocus(child);
    return pumpUntil([window] { return GetForegroundWindow() == window; });
}

namespace {
// Doubles as the armed flag: while it is empty no answer is due, and the timer ends itself.
std::function<void(const UString&)> messageBoxReader;

BOOL CALLBACK answerMessageBox(HWND window, LPARAM) {
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    // The text is the box's static control with the id Windows gives it.
    messageBoxReader(windowText(GetDlgItem(window, 0xFFFF)));
    // Cleared at once so that one arming answers one box; the next tick then stops the timer.
    messageBoxReader = nullptr;
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// A message box blocks the code that opened it but runs its own message loop, which still delivers
// this timer. That is how the answer can come from the same thread.
void CALLBACK lookForMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!messageBoxReader) {
        KillTimer(nullptr, timer);
        return;
    }
    EnumThreadWindows(GetCurrentThreadId(), answerMessageBox, 0);
}
} // namespace

// Call this before the action that opens the box, since control does not return until the box
// closes. Arming again before an answer replaces the reader.
void answerNextMessageBox(std::function<void(const UString& text)> read) {
    messageBoxReader = std::move(read);
    // Without a window the timer id passed in is ignored; the system picks one and hands it to the
    // callback, which needs it to stop the timer.
    SetTimer(nullptr, 0, 50, lookForMessageBox);
}

UString clipboardText() {
    UString text;
    // The marker tells a clipboard held by another program from one without text, which gives an
    // empty string.
    if (!OpenClipboard(nullptr))
        return u"<busy>";
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        text = fromWide(static_cast<const wchar_t*>(GlobalLock(memory)));
        // The clipboard owns this memory, so it is unlocked but not freed.
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

bool setClipboardText(const UString& text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // The format needs a terminating null, hence one unit more: "abc" takes 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, and it must not be freed here.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return placed;
}

} // namespace qv::win32::testing
