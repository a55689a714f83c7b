#pragma once
// A window of a class of our own whose messages go to a C++ object: the object lives at least as long as its
// window and destroys the window with it.
#include "ui/win32/windows_api.h"

namespace qv::win32 {

class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    virtual ~NativeWindow();

    HWND handle() const { return handle_; }

protected:
    // Registers the class once per process; CS_* styles in classStyle.
    static void registerClass(const wchar_t* className, UINT classStyle, HBRUSH background, HICON icon = nullptr);
    void create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& bounds,
                HWND parent, HMENU menuOrId = nullptr);
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND handle_ = nullptr;
};

} // namespace qv::win32
