#include "ui/win32/settings_file.h"

#include "ui/win32/wide_text.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

namespace {

std::string readWhole(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

// The system's words for the last error of this thread.
UString lastErrorText() {
    const DWORD error = GetLastError();
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0)
        return u"Error " + decimal(static_cast<std::int64_t>(error));
    std::wstring text(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return fromWide(text);
}

void replaceWhole(const std::wstring& path, const std::string& content) {
    // A half-written file would lose every setting; the old one stays until the new one is complete.
    const std::wstring scratch = path + L".new";
    HANDLE file =
        CreateFileW(scratch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw SettingsNotSaved(fromWide(path), lastErrorText());
    DWORD written = 0;
    const bool complete = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                          written == content.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!complete || !MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const UString reason = lastErrorText(); // before the clean-up's own calls set another error
        DeleteFileW(scratch.c_str());
        throw SettingsNotSaved(fromWide(path), reason);
    }
}

} // namespace

std::wstring settingsPathFor(const std::wstring& executablePath) {
    const std::size_t name = executablePath.find_last_of(L"\\/");
    const std::size_t dot = executablePath.find_last_of(L'.');
    const bool hasExtension = dot != std::wstring::npos && (name == std::wstring::npos || dot > name);
    return (hasExtension ? executablePath.substr(0, dot) : executablePath) + L".ini";
}

std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::unique_ptr<IniDocument> openSettingsFile(const std::wstring& path) {
    return std::make_unique<IniDocument>(readWhole(path),
                                         [path](const std::string& text) { replaceWhole(path, text); });
}

} // namespace qv::win32
