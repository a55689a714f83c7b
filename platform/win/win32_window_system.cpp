/*
 * Carries each window operation to its Win32 call, turning the host's integer handles into HWNDs
 * on the way. Enumeration passes its visitor through a C callback by way of a state record on the
 * stack, and the two text readers share one buffer routine that differs only in the call that
 * fills it.
 */
#include "platform/win/win32_window_system.h"

#include <windows.h>

#include <exception>
#include <vector>

namespace qv::platform::win {
namespace {

HWND handleOf(host::WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

struct EnumerationState {
    const std::function<bool(host::WindowHandle)>* visit;
    // An exception must not unwind through the system's enumeration; it is carried out and thrown again.
    std::exception_ptr failure;
};

// The context is the address of the caller's EnumerationState, which stays alive because
// EnumWindows returns only after its last callback. Returning FALSE ends the enumeration, both
// when the visitor has seen enough and when it threw.
BOOL CALLBACK visitWindow(HWND window, LPARAM context) {
    auto& state = *reinterpret_cast<EnumerationState*>(context);
    try {
        return (*state.visit)(reinterpret_cast<host::WindowHandle>(window)) ? TRUE : FALSE;
    } catch (...) {
        state.failure = std::current_exception();
        return FALSE;
    }
}

template <class Reader>
UString readWindowText(int bufferUnits, Reader reader) {
    if (bufferUnits <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferUnits), L'\0');
    const int length = reader(buffer.data(), bufferUnits);
    // The reported length leaves out the terminating zero, and a failed read reports 0, giving an
    // empty text. The cast relies on wchar_t being 16 bits wide on Windows.
    return UString(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<std::size_t>(length > 0 ? length : 0));
}

} // namespace

void Win32WindowSystem::enumerateTopLevel(const std::function<bool(host::WindowHandle)>& visit) {
    EnumerationState state{&visit, nullptr};
    // The result is not a sign of failure here, since EnumWindows also returns FALSE when the
    // visitor stops early; only a stored exception is passed on.
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&state));
    if (state.failure)
        std::rethrow_exception(state.failure);
}

UString Win32WindowSystem::windowTitle(host::WindowHandle window, int bufferUnits) {
    return readWindowText(
        bufferUnits, [window](wchar_t* buffer, int size) { return GetWindowTextW(handleOf(window), buffer, size); });
}

UString Win32WindowSystem::className(host::WindowHandle window, int bufferUnits) {
    return readWindowText(
        bufferUnits, [window](wchar_t* buffer, int size) { return GetClassNameW(handleOf(window), buffer, size); });
}

bool Win32WindowSystem::isWindow(host::WindowHandle window) {
    return IsWindow(handleOf(window)) != FALSE;
}

void Win32WindowSystem::sendCopyData(host::WindowHandle window, const host::CopyDataRecord& record) {
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(record.dwData);
    // This counts bytes, not units: a text of 3 units takes 6. It is used as the record gives it,
    // so it must not exceed what lpData holds.
    data.cbData = record.cbData;
    // The system copies the buffer into the receiving process, so it only has to live until the send returns.
    data.lpData = const_cast<char16_t*>(record.lpData.data());
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(handleOf(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                        static_cast<UINT>(kCopyDataTimeout.count()), &answer);
}

void Win32WindowSystem::postNull(host::WindowHandle window) {
    // WM_NULL asks nothing of the receiver but wakes its message loop, and posting returns without
    // waiting for it.
    PostMessageW(handleOf(window), WM_NULL, 0, 0);
}

void Win32WindowSystem::setForeground(host::WindowHandle window) {
    SetForegroundWindow(handleOf(window));
}

bool Win32WindowSystem::isIconic(host::WindowHandle window) {
    return IsIconic(handleOf(window)) != FALSE;
}

void Win32WindowSystem::openIcon(host::WindowHandle window) {
    OpenIcon(handleOf(window));
}

bool Win32WindowSystem::ownedByThisProcess(host::WindowHandle window) {
    // Stays 0 when the handle names no window, which matches no running program's id, so the
    // answer is then false.
    DWORD process = 0;
    GetWindowThreadProcessId(handleOf(window), &process);
    return process == GetCurrentProcessId();
}

} // namespace qv::platform::win
