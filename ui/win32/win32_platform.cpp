#include "ui/win32/win32_platform.h"

#include "grid/html_table.h"
#include "platform/win/win32_desktop.h"
#include "ui/win32/candidate_popup.h"
#include "ui/win32/grid_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/replace_dialog.h"
#include "ui/win32/wide_text.h"

#include <cstring>
#include <string_view>

namespace qv::win32 {

namespace {
constexpr wchar_t kProgramName[] = L"Qorvex_Vantoro";

// Opens the clipboard for the time of one access; another program holding it is the busy case.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        if (!OpenClipboard(owner))
            throw ClipboardBusy();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() { CloseClipboard(); }
};
} // namespace

void Win32Platform::ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit request belongs to the program's own loop, which sees it once this loop has ended.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (routeDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::uint32_t Win32Platform::TickCount() {
    return platform::win::tickCount();
}

void Win32Platform::Sleep(int milliseconds) {
    platform::win::sleepMilliseconds(milliseconds);
}

void Win32Platform::MinimizeMainWindow() {
    ShowWindow(mainWindow_, SW_MINIMIZE);
}

void Win32Platform::RestoreMainWindow() {
    ShowWindow(mainWindow_, SW_RESTORE);
}

void Win32Platform::BringMainWindowToFront() {
    SetForegroundWindow(mainWindow_);
    BringWindowToTop(mainWindow_);
}

ScreenSize Win32Platform::PrimaryScreen() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Win32Platform::GridTextWidth(const UString& text) {
    return grid_ ? grid_->textWidth(text) : 0;
}

char16_t Win32Platform::DecimalSeparator() {
    wchar_t separator[8]{};
    // Separators of more than one code unit fall back to the point alone.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 2)
        return static_cast<char16_t>(separator[0]);
    return u'.';
}

void Win32Platform::ShowMessage(const UString& text) {
    MessageBoxW(mainWindow_, wide(text), kProgramName, MB_OK);
}

void Win32Platform::ReportError(const UString& text) {
    MessageBoxW(mainWindow_, wide(text), kProgramName, MB_OK | MB_ICONERROR);
}

bool Win32Platform::AskYesNo(const UString& text) {
    // Enter must not throw edits away: the safe answer is the default one.
    return MessageBoxW(mainWindow_, wide(text), kProgramName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void Win32Platform::SetClipboardText(const UString& text) {
    OpenClipboardScope open(mainWindow_);
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        throw std::bad_alloc();
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once placed, the memory is the clipboard's.
    if (!SetClipboardData(CF_UNICODETEXT, memory))
        GlobalFree(memory);
}

UString Win32Platform::ClipboardText() {
    OpenClipboardScope open(mainWindow_);
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (!memory)
        return {};
    const auto* units = static_cast<const wchar_t*>(GlobalLock(memory));
    if (!units)
        return {};
    // The block may be larger than its text, and an ill-behaved writer may leave out the terminator.
    const std::size_t capacity = GlobalSize(memory) / sizeof(wchar_t);
    const UString text = fromWide({units, wcsnlen(units, capacity)});
    GlobalUnlock(memory);
    return text;
}

namespace {
// The number after a name of the "HTML Format" header ("StartHTML:000000097"); -1 when it is missing.
long long headerOffset(std::string_view data, std::string_view name) {
    const std::size_t at = data.find(name);
    if (at == std::string_view::npos)
        return -1;
    long long value = 0;
    bool digits = false;
    for (std::size_t p = at + name.size(); p < data.size() && data[p] >= '0' && data[p] <= '9'; ++p) {
        value = value * 10 + (data[p] - '0');
        digits = true;
    }
    return digits ? value : -1;
}
} // namespace

// Spreadsheets put a copied range on the clipboard as "HTML Format" beside the text: UTF-8, after a header that
// gives the byte offsets of the document.
std::optional<std::vector<std::vector<UString>>> Win32Platform::ClipboardTable() {
    static const UINT htmlFormat = RegisterClipboardFormatW(L"HTML Format");
    OpenClipboardScope open(mainWindow_);
    HANDLE memory = htmlFormat ? GetClipboardData(htmlFormat) : nullptr;
    if (!memory)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    if (!bytes)
        return std::nullopt;
    std::string_view data(bytes, strnlen(bytes, GlobalSize(memory)));
    const long long start = headerOffset(data, "StartHTML:");
    const long long end = headerOffset(data, "EndHTML:");
    if (start >= 0 && static_cast<std::size_t>(start) < data.size())
        data = data.substr(static_cast<std::size_t>(start),
                           end > start ? static_cast<std::size_t>(end - start) : std::string_view::npos);
    const UString html = fromUtf8(data);
    GlobalUnlock(memory);
    return ReadHtmlTable(html);
}

int Win32Platform::CompareTextIgnoreCase(const UString& a, const UString& b) {
    const int order = CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, wide(a), static_cast<int>(a.size()),
                                      wide(b), static_cast<int>(b.size()), nullptr, nullptr, 0);
    return order == CSTR_LESS_THAN ? -1 : order == CSTR_GREATER_THAN ? 1 : 0;
}

PixelPoint Win32Platform::GridClientToScreen(PixelPoint point) {
    if (!grid_)
        return point;
    const POINT screen = grid_->clientToScreen({point.x, point.y});
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

ModalResult Win32Platform::ShowModal(TInputListForm&) {
    return candidates_ ? candidates_->showModal() : ModalResult::Cancel;
}

ModalResult Win32Platform::ShowModal(TnTextTikanForm&) {
    return replace_ ? replace_->showModal() : ModalResult::Cancel;
}

} // namespace qv::win32
