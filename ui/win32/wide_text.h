#pragma once
// The tool's UTF-16 texts and the W functions' wchar_t strings are the same code units on Windows.
#include "base/ustring.h"

#include "ui/win32/windows_api.h"

#include <string_view>

namespace qv::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* wide(const UString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline UString fromWide(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

inline UString windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return fromWide(text);
}

} // namespace qv::win32
