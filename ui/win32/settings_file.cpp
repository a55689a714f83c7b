/*
 * Finds, reads and rewrites the settings file. openSettingsFile decodes the bytes to UTF-8 for the
 * IniDocument and gives it a writer that remembers path and encoding; the writer encodes the text
 * again and swaps the file in whole. A failed save leaves the writer as SettingsNotSaved, with the
 * path and the system's reason.
 */
#include "ui/win32/settings_file.h"

#include "ui/win32/wide_text.h"

#include "ui/win32/windows_api.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace qv::win32 {

namespace {

std::string readWhole(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing file reads as empty content, so a first run starts with an empty document.
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so the count has to be tested too.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

// The system's words for the last error of this thread.
UString lastErrorText() {
    // Read before anything else, since later calls may overwrite it.
    const DWORD error = GetLastError();
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text and stores its address
    // in buffer, hence the cast of a pointer to the pointer. The memory is released with
    // LocalFree.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0)
        return u"Error " + decimal(static_cast<std::int64_t>(error));
    std::wstring text(buffer, length);
    LocalFree(buffer);
    // System messages usually end in a line break, which would split the text they are shown in.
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
    // A short write counts as a failure, and the flush brings the data to disk before the new file
    // takes the old one's name.
    const bool complete = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                          written == content.size() && FlushFileBuffers(file);
    // The scratch file was opened without sharing, so it could not be renamed while this handle is
    // open.
    CloseHandle(file);
    if (!complete || !MoveFileExW(scratch.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const UString reason = lastErrorText(); // before the clean-up's own calls set another error
        DeleteFileW(scratch.c_str());
        throw SettingsNotSaved(fromWide(path), reason);
    }
}

// The encodings a settings file edited by hand comes in: Notepad saves UTF-8 with or without a byte order mark,
// "Unicode" (UTF-16 with its mark), or the system's ANSI code page, which on a Japanese Windows is Shift-JIS.
enum class Encoding { Utf8, Utf8WithMark, Utf16WithMark, ShiftJis };

constexpr UINT kShiftJis = 932;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

std::string utf8Of(const wchar_t* units, int count) {
    // The first call only measures, the second fills. With a count of 0 both return 0 and the text
    // stays empty.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, count, text.data(), bytes, nullptr, nullptr);
    return text;
}

// When strict, a single invalid sequence makes the measuring call return 0, so the result is
// empty. isUtf8 relies on this, and tests for empty input first because that gives an empty result
// as well.
std::wstring fromCodePage(UINT codePage, std::string_view bytes, bool strict) {
    const int units = MultiByteToWideChar(codePage, strict ? MB_ERR_INVALID_CHARS : 0, bytes.data(),
                                          static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(codePage, strict ? MB_ERR_INVALID_CHARS : 0, bytes.data(), static_cast<int>(bytes.size()),
                        text.data(), units);
    return text;
}

bool isUtf8(std::string_view bytes) {
    return bytes.empty() || !fromCodePage(CP_UTF8, bytes, true).empty();
}

// The file's content as UTF-8, and the encoding it came in.
std::pair<std::string, Encoding> decode(std::string_view bytes) {
    // The order matters. Marks are looked for first, then strict UTF-8, which plain ASCII passes
    // too. Shift-JIS comes last because its conversion is not strict and would accept almost
    // anything. The bytes 83 41, a katakana letter in Shift-JIS, fail as UTF-8 because 83 cannot
    // start a sequence.
    if (bytes.substr(0, kUtf16Mark.size()) == kUtf16Mark) {
        const std::string_view body = bytes.substr(kUtf16Mark.size());
        std::wstring units(body.size() / 2, L'\0');
        // Copied rather than cast, as the bytes after the mark need not be aligned for wchar_t,
        // which is two bytes on Windows.
        std::memcpy(units.data(), body.data(), units.size() * 2);
        return {utf8Of(units.data(), static_cast<int>(units.size())), Encoding::Utf16WithMark};
    }
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        return {std::string(bytes.substr(kUtf8Mark.size())), Encoding::Utf8WithMark};
    if (isUtf8(bytes))
        return {std::string(bytes), Encoding::Utf8};
    const std::wstring text = fromCodePage(kShiftJis, bytes, false);
    return {utf8Of(text.data(), static_cast<int>(text.size())), Encoding::ShiftJis};
}

// The content, given as UTF-8, in the encoding the file was read in.
std::string encode(const std::string& utf8, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return utf8;
    case Encoding::Utf8WithMark:
        return std::string(kUtf8Mark) + utf8;
    case Encoding::Utf16WithMark: {
        const std::wstring text = fromCodePage(CP_UTF8, utf8, false);
        // The mark goes back in front, because decode took it off and recognises UTF-16 by nothing
        // else.
        std::string bytes(kUtf16Mark);
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        return bytes;
    }
    case Encoding::ShiftJis: {
        const std::wstring text = fromCodePage(CP_UTF8, utf8, false);
        const int size =
            WideCharToMultiByte(kShiftJis, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(kShiftJis, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        return bytes;
    }
    }
    return utf8;
}

} // namespace

std::wstring settingsPathFor(const std::wstring& executablePath) {
    const std::size_t name = executablePath.find_last_of(L"\\/");
    const std::size_t dot = executablePath.find_last_of(L'.');
    // A dot counts only after the last separator: C:\my.app\tool becomes C:\my.app\tool.ini, while
    // C:\app\tool.exe becomes C:\app\tool.ini.
    const bool hasExtension = dot != std::wstring::npos && (name == std::wstring::npos || dot > name);
    return (hasExtension ? executablePath.substr(0, dot) : executablePath) + L".ini";
}

std::wstring executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // length is a complete path. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::unique_ptr<IniDocument> openSettingsFile(const std::wstring& path) {
    // Empty content decodes as UTF-8 without a mark, so a newly made file is written that way.
    auto [text, encoding] = decode(readWhole(path));
    // Written back in the encoding it was read in, so that the editor the user opened it with reads it again.
    return std::make_unique<IniDocument>(
        text, [path, encoding = encoding](const std::string& utf8) { replaceWhole(path, encode(utf8, encoding)); });
}

} // namespace qv::win32
