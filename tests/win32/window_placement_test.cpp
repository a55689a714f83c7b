// Where the main window opens: always whole on the work area of a monitor that exists, whatever the settings
// file kept, and in the size and state it was closed in.
#include "tests/win32/shell_fixture.h"

namespace qv::win32::testing {
namespace {

// Falls back to the nearest monitor, so a window lying off every screen still gets a work area to
// be compared with.
RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// Touching edges pass: a window exactly as large as the work area is wholly on it.
void expectWhollyOn(const RECT& window, const RECT& work) {
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.right, work.right);
    EXPECT_LE(window.bottom, work.bottom);
}

struct KeptFarOffTheScreen : ShellTest {
    KeptFarOffTheScreen() : ShellTest({{u"Left", u"-3000"}, {u"Top", u"-2000"}}) {}
};

TEST_F(KeptFarOffTheScreen, OpensWhollyOnTheWorkAreaAndKeepsThatPlace) {
    RECT window{};
    GetWindowRect(mainWindow().handle(), &window);
    expectWhollyOn(window, workAreaOf(mainWindow().handle()));
    // The form must have taken over the corrected place too; if it still held -3000 and -2000, it
    // would disagree with the real window.
    EXPECT_EQ(form().Window.Left(), window.left);
    EXPECT_EQ(form().Window.Top(), window.top);
}

// The kept place would reach to 4500 across and 3400 down, so moving the window alone does not
// help on a smaller work area; its size has to give way as well.
struct KeptLargerThanTheScreen : ShellTest {
    KeptLargerThanTheScreen()
        : ShellTest({{u"Left", u"500"}, {u"Top", u"400"}, {u"Width", u"4000"}, {u"Height", u"3000"}}) {}
};

TEST_F(KeptLargerThanTheScreen, IsShrunkOntoTheWorkAreaWithItsCloseBoxInSight) {
    RECT window{};
    GetWindowRect(mainWindow().handle(), &window);
    expectWhollyOn(window, workAreaOf(mainWindow().handle()));
}

struct KeptMaximised : ShellTest {
    KeptMaximised()
        : ShellTest(
              {{u"Left", u"40"}, {u"Top", u"30"}, {u"Width", u"700"}, {u"Height", u"420"}, {u"Maximized", u"1"}}) {}
};

TEST_F(KeptMaximised, OpensMaximisedAndAMaximisedCloseKeepsThePlaceItComesBackTo) {
    EXPECT_TRUE(IsZoomed(mainWindow().handle()));
    // SendMessageW returns only after the close has been handled, so the settings can be read
    // straight away.
    SendMessageW(mainWindow().handle(), WM_CLOSE, 0, 0);
    auto stored = [this](const char16_t* key) { return settings_.values[{u"AcadVNT", key}]; };
    EXPECT_EQ(stored(u"Maximized"), u"1");
    EXPECT_EQ(stored(u"Left"), u"40");
    EXPECT_EQ(stored(u"Top"), u"30");
    // The width kept is that of the restored window, 700, and not the width it had on screen while
    // maximised.
    EXPECT_EQ(stored(u"Width"), u"700");
    EXPECT_EQ(stored(u"Height"), u"420");
}

using WindowSizeTest = ShellTest;

TEST_F(WindowSizeTest, ASizeGivenByTheUserIsKeptAtTheDesignsResolution) {
    const DpiScale scale = mainWindow().fonts().scale();
    RECT window{};
    GetWindowRect(mainWindow().handle(), &window);
    // The size goes in as scaled pixels and is expected back unscaled, as 760 by 450, while the
    // place 20, 30 goes in and comes back as it is.
    SetWindowPos(mainWindow().handle(), nullptr, 20, 30, scale.px(760), scale.px(450), SWP_NOZORDER);
    settle();
    // Maximising after the resize makes the close choose between two rectangles: the restored one
    // must be stored, with the maximised state beside it. The messages of the resize are handled
    // first, so that it has taken effect by then.
    ShowWindow(mainWindow().handle(), SW_MAXIMIZE);
    settle();
    SendMessageW(mainWindow().handle(), WM_CLOSE, 0, 0);
    auto stored = [this](const char16_t* key) { return settings_.values[{u"AcadVNT", key}]; };
    EXPECT_EQ(stored(u"Left"), u"20");
    EXPECT_EQ(stored(u"Top"), u"30");
    EXPECT_EQ(stored(u"Width"), u"760");
    EXPECT_EQ(stored(u"Height"), u"450");
    EXPECT_EQ(stored(u"Maximized"), u"1");
}

} // namespace
} // namespace qv::win32::testing
