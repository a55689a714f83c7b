/*
 * Ties a window to a C++ object. create passes the object through CreateWindowExW, and procedure
 * stores it in the window's user data at WM_NCCREATE, then hands the messages that follow to the
 * virtual handleMessage. The class name must have gone through registerClass before create uses
 * it.
 */
#include "ui/win32/native_window.h"

#include <stdexcept>

namespace qv::win32 {

NativeWindow::~NativeWindow() {
    if (handle_) {
        // The window outlives no object: its messages after this point would reach freed memory.
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

void NativeWindow::registerClass(const wchar_t* className, UINT classStyle, HBRUSH background, HICON icon) {
    // A second registration of the same name would fail and end in the exception below, so a class
    // already there is kept, with the style, background and icon of its first registration.
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &NativeWindow::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("RegisterClassExW failed");
}

void NativeWindow::create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                          const RECT& bounds, HWND parent, HMENU menuOrId) {
    CreateWindowExW(exStyle, className, title, style, bounds.left, bounds.top, bounds.right - bounds.left,
                    bounds.bottom - bounds.top, parent, menuOrId, GetModuleHandleW(nullptr), this);
    // The handle is set by procedure while CreateWindowExW is still running, so handlers of
    // WM_CREATE can already use it. If creation is given up after that, WM_NCDESTROY clears it
    // again and the test still holds.
    if (!handle_)
        throw std::runtime_error("CreateWindowExW failed");
}

LRESULT NativeWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // known yet.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // The last message of a window. Clearing the handle keeps the destructor from destroying the
    // window a second time when Windows took it down first, for example along with its parent.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

} // namespace qv::win32
