// Draws the README's picture of the Windows main window: the tool after 取得 has read a small table from the
// in-memory host, with a range selected, captured from the screen into a 24-bit BMP file.
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "tests/support/fake_platform.h"
#include "tests/wincom/round_drawing.h"
#include "text/portable_width_mapping.h"
#include "ui/win32/program_windows.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Keeps the window alive while nothing else runs a message loop: it drains the queue, sleeps 10 ms
// and starts again until the time is up. The deadline is looked at only between drains, so a slow
// handler can stretch the wait. A WM_QUIT is taken out like any other message and does not end the
// loop early.
void pumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Copies the pixels from the screen rather than asking the window to draw itself, so the window
// must be painted and uncovered by then; whatever lies over it ends up in the picture. True only
// if both headers, the pixels and the close all succeeded.
bool writeBmp(const wchar_t* path, HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows run bottom-up, the order a BMP file with this header stores
    // them in, so the bits are written out without turning them over.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may still hold the copy in its batch; it has to be finished before the program reads the
    // bits directly.
    GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 701 gives 2103 bytes of pixels and a
    // stride of 2104.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // A 24-bit image has no colour table, so the pixels follow the two headers at once.
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + imageSize;
    bool written = false;
    if (FILE* out = _wfopen(path, L"wb")) {
        written = fwrite(&file, sizeof(file), 1, out) == 1 &&
                  fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 && fwrite(bits, imageSize, 1, out) == 1;
        // The close comes first in the condition so that it happens even after a failed write.
        written = fclose(out) == 0 && written;
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

// One cell of each state 更新 shows: a rewrite the drawing refused (failed), then a changed, an emptied and a new
// cell not yet written.
void makePendingEdits(qv::TzarnVNTForm& form, qv::host::memory::MemoryDrawing& drawing) {
    qv::StringGrid& grid = form.StringGrid1;
    grid.setCell(1, 1, u"部品名");
    // The refusal is in force only during the update below, which leaves the edit at (1, 1) as the
    // failed one. The three edits after it are made once the update is over, so they stay pending.
    drawing.failOn("Text.setTextString");
    form.dispatch([&form] { form.Button2Click(); });
    drawing.clearFailures();
    grid.setCell(2, 2, u"15");
    grid.setCell(1, 2, u"");
    grid.setCell(2, 3, u"8 \U0001F529");
    form.Memo1.clear();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // The option counts only as the second of exactly two arguments; any other second argument, or
    // a third, ends in the usage line and exit code 2.
    const bool pending = argc == 3 && std::wstring_view(argv[2]) == L"--pending";
    if (argc < 2 || (argc > 2 && !pending)) {
        std::fputs("usage: win32_window_picture OUT.bmp [--pending]\n", stderr);
        return 2;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    qv::host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
    qv::wincom::buildRoundDrawing(drawing);
    constexpr qv::host::WindowHandle kFrame = 0x4711;
    qv::host::memory::MemoryAutomationServer server(drawing, kFrame);
    qv::host::memory::MemoryWindowSystem windows;
    windows.windows.push_back({kFrame, qv::wincom::kHostFrameTitle, qv::wincom::kHostFrameClass});
    qv::testing::MemoryIni settings;
    settings.values[{u"AcadVNT", u"Left"}] = u"40";
    settings.values[{u"AcadVNT", u"Top"}] = u"40";
    qv::win32::ProgramWindows program(settings, server, windows, qv::portableWidthMapping());
    program.show();
    qv::TzarnVNTForm& form = program.form();
    form.dispatch([&form] { form.Button1Click(); });
    // The edits need the grid that Button1Click has just filled.
    if (pending)
        makePendingEdits(form, drawing);
    form.StringGrid1.setSelection({1, 2, 2, 3});
    SetForegroundWindow(program.mainWindow().handle());
    SetFocus(program.mainWindow().grid().handle());
    // The capture reads the screen, so the window needs this time to come forward and paint.
    pumpFor(std::chrono::milliseconds(1500));
    return writeBmp(argv[1], program.mainWindow().handle()) ? 0 : 1;
}
