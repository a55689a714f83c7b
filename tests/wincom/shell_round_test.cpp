// The whole round through the Windows program's real windows against the test host in another process: 取得
// with the host's scripted pick, edits typed into the grid, Ctrl+Enter for 更新. The log and the drawing
// afterwards must equal those of the same round through the same windows against the in-memory host, the
// double the Linux tests use.
#include "app/zarn_vnt_form.h"
#include "host/com/com_apartment.h"
#include "host/com/com_automation_server.h"
#include "host/com/dispatch.h"
#include "host/host_link.h"
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "platform/win/win32_window_system.h"
#include "tests/support/fake_platform.h"
#include "tests/win32/shell_input.h"
#include "tests/wincom/round_drawing.h"
#include "tests/wincom/test_host_process.h"
#include "text/portable_width_mapping.h"
#include "ui/win32/program_windows.h"

#include <gtest/gtest.h>

namespace qv::wincom {
namespace {

using win32::testing::press;
using win32::testing::pumpUntil;
using win32::testing::type;

// What one round leaves behind for comparison, copied out before its windows are destroyed.
struct ShellRound {
    std::vector<UString> log;
    UString caption;
};

// Selects the cell as the arrow keys and a click would, then acts on it with keys.
void editCell(win32::ProgramWindows& program, int col, int row, const std::function<void()>& keys) {
    // The keys act on the selected cell, so they wait until the grid reports the new selection. A
    // failed ASSERT leaves only this function: the keys are not sent, but the round goes on.
    StringGrid& grid = program.form().StringGrid1;
    ASSERT_TRUE(win32::testing::clickCell(program.mainWindow().grid(), col, row));
    ASSERT_TRUE(pumpUntil([&] { return grid.Col() == col && grid.Row() == row; }));
    keys();
}

// Both hosts go through these same steps, so a difference in the results comes from the server or
// window system passed in. The checks are EXPECTs because ASSERT cannot be used in a function that
// returns a value.
ShellRound runShellRound(host::AutomationServer& server, host::WindowSystem& windows) {
    qv::testing::MemoryIni settings;
    win32::ProgramWindows program(settings, server, windows, portableWidthMapping());
    program.show();
    TzarnVNTForm& form = program.form();
    StringGrid& grid = form.StringGrid1;

    // Posted, not sent, so that the click is handled inside pumpUntil's wait; a sent click would
    // block here until its handler returned.
    PostMessageW(program.mainWindow().control(win32::kButton1), BM_CLICK, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return form.Button2.Enabled(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(win32::testing::focus(program.mainWindow().handle(), program.mainWindow().grid().handle()));

    editCell(program, 2, 2, [] {
        type(u"15");
        press(VK_RETURN);
    });
    // Waits for the editor to close as well as for the text, so the next click does not meet a
    // cell still being edited.
    EXPECT_TRUE(pumpUntil([&] { return grid.cell(2, 2) == u"15" && !grid.EditorMode(); }));
    // Delete is pressed on the selected cell without typing first, which covers emptying a cell
    // besides replacing its text.
    editCell(program, 1, 2, [] { press(VK_DELETE); });
    EXPECT_TRUE(pumpUntil([&] { return grid.cell(1, 2).empty(); }));
    // U+1F529 lies outside the basic plane and takes two UTF-16 units, D83D DD29, so this edit
    // shows whether a surrogate pair survives typing and the way to the drawing.
    editCell(program, 2, 3, [] {
        type(u"8 \U0001F529");
        press(VK_RETURN);
    });
    EXPECT_TRUE(pumpUntil([&] { return grid.cell(2, 3) == u"8 \U0001F529" && !grid.EditorMode(); }));

    // Counted before the key is pressed. Busy is also false before the update has begun, so only
    // new log lines together with an idle form mean that it has ended.
    const std::size_t before = form.Memo1.Lines().size();
    press(VK_RETURN, {VK_CONTROL});
    EXPECT_TRUE(
        pumpUntil([&] { return form.Memo1.Lines().size() > before && !form.Busy(); }, std::chrono::seconds(30)));
    return {form.Memo1.Lines(), form.Window.Caption()};
}

// Compares the class and not just the presence of the ProgID: where it belongs to another class,
// the test is skipped and does not drive that server.
bool progIdServedByTestHost() {
    CLSID served{};
    return SUCCEEDED(CLSIDFromProgID(reinterpret_cast<const wchar_t*>(host::kHostProgId), &served)) &&
           served == kTestHostClass;
}

TEST(ShellRound, EditsTypedIntoTheWindowReachTheOtherProcessAsTheyReachTheInProcessHost) {
    // Declared first and so destroyed last, after the COM pointers below have been released.
    host::com::ComApartment apartment;
    if (!progIdServedByTestHost())
        GTEST_SKIP() << "the host's ProgID is not registered for the test host (wincom_test_host.exe /register)";

    TestHostProcess process;
    host::com::ComAutomationServer server;
    platform::win::Win32WindowSystem windows;
    const ShellRound remote = runShellRound(server, windows);
    host::com::ComPtr<IUnknown> running;
    // The drawing lives in the other process, so its text is fetched through the running object
    // while process is still in scope.
    host::com::check(GetActiveObject(kTestHostClass, nullptr, running.put()), u"GetActiveObject");
    host::com::ComPtr<IDispatch> application;
    host::com::check(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.put())),
                     u"QueryInterface");
    const std::string remoteDrawing =
        toUtf8(host::com::Dispatch(application).get(u"DrawingDump").toString(u"DrawingDump"));

    host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
    buildRoundDrawing(drawing);
    // The number only has to be the same for the server and for the window listed below.
    constexpr host::WindowHandle kFrame = 0x4711;
    host::memory::MemoryAutomationServer memoryServer(drawing, kFrame);
    host::memory::MemoryWindowSystem memoryWindows;
    memoryWindows.windows.push_back({kFrame, kHostFrameTitle, kHostFrameClass});
    const ShellRound local = runShellRound(memoryServer, memoryWindows);

    // Reading time aside, the logs are the same line for line.
    ASSERT_EQ(remote.log.size(), local.log.size());
    // Sharing the index is safe because the ASSERT above has stopped the test if the sizes differ.
    for (std::size_t i = 0; i < local.log.size(); ++i) {
        if (local.log[i].find(u" sec") == UString::npos) {
            EXPECT_EQ(toUtf8(remote.log[i]), toUtf8(local.log[i])) << "line " << i;
        }
    }
    EXPECT_EQ(remote.caption, u"C:\\drawings\\round.dwg");
    EXPECT_EQ(remoteDrawing, dumpDrawing(drawing));
    // Two rounds that both lost the edits would still be equal, so the typed texts are also looked
    // for themselves. The four bytes in the next check are U+1F529 in UTF-8.
    EXPECT_NE(remoteDrawing.find("'15'"), std::string::npos);
    EXPECT_NE(remoteDrawing.find("'8 \xF0\x9F\x94\xA9'"), std::string::npos);
}

} // namespace
} // namespace qv::wincom
