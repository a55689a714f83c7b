/*
 * Puts the program's real windows over an in-memory drawing and window list, then drives them with
 * messages and injected input. The constructor fills the settings and the drawing before it builds
 * and shows the program, and the destructor takes the program down while both still exist. The
 * helpers start an action and then pump this thread's messages until its effect shows, because the
 * windows live on the test's own thread.
 */
#include "tests/win32/shell_fixture.h"

#include "tests/wincom/round_drawing.h"
#include "text/portable_width_mapping.h"
#include "ui/win32/wide_text.h"

#include <iterator>

namespace qv::win32::testing {

namespace {
// Stands for the host's frame and is no real window. The server and the window list must be given
// the same value.
constexpr host::WindowHandle kHostFrame = 0x4711;
} // namespace

ShellTest::ShellTest() : ShellTest({}) {}

ShellTest::ShellTest(std::initializer_list<std::pair<const char16_t*, const char16_t*>> stored) {
    for (const auto& [key, value] : stored)
        settings_.values[{u"AcadVNT", key}] = value;
    // As the program's manifest declares it, so that the layout is scaled on a display that is not at 96 dots
    // per inch.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    wincom::buildRoundDrawing(drawing_);
    server_ = std::make_unique<host::memory::MemoryAutomationServer>(drawing_, kHostFrame);
    windows_.windows.push_back({kHostFrame, wincom::kHostFrameTitle, wincom::kHostFrameClass});
    program_ = std::make_unique<ProgramWindows>(settings_, *server_, windows_, portableWidthMapping());
    program_->show();
    settle();
}

ShellTest::~ShellTest() {
    // Resetting here, ahead of the members' own destruction, lets settle pump what the closing
    // windows leave in the queue.
    program_.reset();
    settle();
}

void ShellTest::acquire() {
    // Posted, not sent, so the click is handled inside pumpUntil, whose time limit then covers the
    // work it starts.
    PostMessageW(control(kButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(pumpUntil([this] { return form().StringGrid1.RowCount() == 4 && form().Button2.Enabled(); }));
    settle();
}

void ShellTest::clickCell(int col, int row, int clicks) {
    ASSERT_TRUE(testing::clickCell(mainWindow().grid(), col, row, clicks))
        << "cell " << col << "," << row << " is not in view";
}

void ShellTest::focusGrid() {
    ASSERT_TRUE(focus(mainWindow().handle(), mainWindow().grid().handle()));
}

std::optional<UString> ShellTest::tooltipOverCell(int col, int row) {
    // The cell must be in view, as the rectangle is used without a check.
    const RECT cell = *mainWindow().grid().cellRect(col, row);
    const POINT over = mainWindow().grid().clientToScreen({(cell.left + cell.right) / 2, cell.bottom - 3});
    SetCursorPos(over.x, over.y);
    // A relative move by zero: the pointer is already in place, and this adds a mouse event from
    // the input system.
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &move, sizeof(move));
    HWND tip = mainWindow().grid().noteTip();
    if (!pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }))
        return std::nullopt;
    wchar_t text[1024]{};
    TOOLINFOW tool{};
    // The tooltip control finds a tool by window and id together, and here the id is the grid's
    // own handle.
    tool.cbSize = sizeof(tool);
    tool.hwnd = mainWindow().grid().handle();
    tool.uId = reinterpret_cast<UINT_PTR>(mainWindow().grid().handle());
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return fromWide(text);
}

} // namespace qv::win32::testing
