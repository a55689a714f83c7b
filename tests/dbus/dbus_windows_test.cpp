// The host's windows as the host link finds them over the bus.
#include "host/acad_ctrl.h"
#include "host/dbus/dbus_window_system.h"
#include "host/host_link.h"
#include "tests/dbus/dbus_form_fixture.h"
#include "tests/dbus/host_process.h"
#include "tests/dbus/test_host_control.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

// Differs from kTestHostWindow (0x5150), so a search that simply took the first window reported
// would return 0x10 and fail.
constexpr quint64 kOtherWindow = 0x10;

// Member order matters: the HostProcess constructor returns once the host serves the bus, so the
// window system is built against a running host and destroyed before that host is killed.
struct DBusWindowsTest : ::testing::Test {
    HostProcess host{QV_TEST_HOST};
    host::dbus::DBusWindowSystem windows;

    // The host reports an unrelated window first and then one with the given title and class.
    void report(const char* title, const char* className) {
        // The three lists are matched by position: index 0 describes kOtherWindow, index 1 the
        // window under test.
        host.control(test_host::SetWindows, {QVariant::fromValue(QList<qulonglong>{kOtherWindow, kTestHostWindow}),
                                             QStringList{QStringLiteral("Notepad"), QString::fromUtf8(title)},
                                             QStringList{QStringLiteral("Notepad"), QString::fromUtf8(className)}});
    }
};

TEST_F(DBusWindowsTest, OnlyAWindowThatPassesTheTitleAndClassTestIsChosen) {
    struct Case {
        const char* title;
        const char* className;
        bool chosen;
    } cases[] = {
        {"AutoCAD 2016 - [table.dwg]", "Afx:400000:8:10003:0:1234", true},
        {"DWG TrueView 2016", "AfxMDIFrame140u", true},
        {"AutoCAD", "Afx:400000:8:10003:0:1234", false},
        {"autocad 2016", "Afx:400000:8:10003:0:1234", false},
        {"AutoCAD 2016 - [table.dwg]", "Afx:400000:10003", false},
        {"", "AfxMDIFrame140u", false},
    };
    // Runs across the rows because the host is not restarted between them and its command list
    // keeps growing: 1 and 2 after the two accepted rows, then still 2 after each of the four
    // refused ones.
    int delivered = 0;
    for (const Case& c : cases) {
        report(c.title, c.className);
        // A new controller for each row, so nothing kept from an earlier search can decide this
        // one.
        host::AcadCtrl2016 ctrl(windows);
        EXPECT_EQ(ctrl.FindAcadWindow(), c.chosen ? kTestHostWindow : 0u) << c.title << " / " << c.className;
        EXPECT_EQ(ctrl.SendAcadCommand(host::kCancelCommand), c.chosen);
        delivered += c.chosen;
        EXPECT_EQ(host.strings(test_host::Commands).size(), delivered) << "only a chosen window gets the command";
    }
}

TEST_F(DBusWindowsTest, TitlesAndClassNamesAreReadAsIntoABufferOfTheGivenSize) {
    // The size counts the terminator, as with a C buffer: 8 leaves room for the 7 characters of
    // "AutoCAD", and 5 for the 4 of "Afx:".
    EXPECT_EQ(windows.windowTitle(kTestHostWindow, 8), u"AutoCAD");
    EXPECT_EQ(windows.className(kTestHostWindow, 5), u"Afx:");
    // report() was not called here, so the host does not list this handle.
    EXPECT_EQ(windows.windowTitle(kOtherWindow, 255), u"") << "an unknown window has no title";
    EXPECT_TRUE(windows.isWindow(kTestHostWindow));
    EXPECT_FALSE(windows.isWindow(kOtherWindow));
}

TEST_F(DBusWindowsTest, CommandTextArrivesWholeAndOverlongCommandsAreNotSent) {
    host::AcadCtrl2016 ctrl(windows);
    EXPECT_TRUE(ctrl.SendAcadCommand(u"_REGEN 日本語\n"));
    EXPECT_FALSE(ctrl.SendAcadCommand(UString(512, u'x')));
    // Exactly one entry shows two things: the non-ASCII text and its newline survived the bus, and
    // the 512-character command was not delivered in a shortened form either.
    EXPECT_EQ(host.strings(test_host::Commands), QStringList{QStringLiteral("_REGEN 日本語\n")});
}

// Uses plain TEST rather than the fixture, so no host process is started; the queries must then
// give empty results instead of throwing.
TEST(DBusWindowsWithoutHostTest, AGoneHostHasNoWindows) {
    host::dbus::DBusWindowSystem windows;
    int visited = 0;
    windows.enumerateTopLevel([&](host::WindowHandle) { return ++visited, true; });
    EXPECT_EQ(visited, 0);
    EXPECT_FALSE(windows.isWindow(kTestHostWindow));
    EXPECT_EQ(windows.windowTitle(kTestHostWindow, 255), u"");
    host::AcadCtrl2016 ctrl(windows);
    EXPECT_FALSE(ctrl.SendAcadCommand(host::kCancelCommand));
}

} // namespace
} // namespace qv::testing
