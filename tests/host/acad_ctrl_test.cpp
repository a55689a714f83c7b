/*
 * Checks how the controller finds the CAD program's main window and sends it a command, against a
 * fake window system that holds a list of windows and records the calls made on it. A search goes
 * through the windows in order and tests title, then class; a send searches by itself, passes the
 * text in a copy-data record and then posts a null message. The controller remembers the window it
 * found, so tests that need a clean start use a new one.
 */
#include "host/acad_ctrl.h"
#include "host/memory/memory_windows.h"

#include <gtest/gtest.h>

namespace qv::host {
namespace {

using memory::FakeWindow;
using memory::MemoryWindowSystem;

// A window counts only if both tests pass. The title must begin with a known prefix, case and
// trailing blank included: "AutoCAD " passes, "AutoCAD" does not. The class must begin with
// AfxMDIFrame, or with Afx: and also contain :8:, so Afx:400000:0:10003 fails and so does
// xAfx::8:, where the prefix is not at the start.
TEST(WindowTest, TitlePrefixesAndClassRules) {
    struct Case {
        const char16_t* title;
        const char16_t* className;
        bool passes;
    } cases[] = {
        {u"AutoCAD 2016 - [a.dwg]", u"Afx:400000:8:10003", true},
        {u"AutoCAD 2016", u"Afx:400000:0:10003", false}, // Afx: without :8:
        {u"AutoCAD ", u"AfxMDIFrame140u", true},
        {u"Autodesk Viewer", u"AfxMDIFrame", true},
        {u"DWG TrueView 2020", u"AfxMDIFrame", true},
        {u"DWG TrueView", u"AfxMDIFrame", false}, // no trailing blank
        {u"AutoCAD", u"AfxMDIFrame", false},
        {u"autocad 2016", u"AfxMDIFrame", false},
        {u"AUTOCAD 2016", u"AfxMDIFrame", false},
        {u"AutoCAD 2016", u"Qt5QWindowIcon", false},
        {u"AutoCAD 2016", u"xAfx::8:", false},
        {u"BricsCAD", u"AfxMDIFrame", false},
    };
    for (const Case& c : cases) {
        const bool passes = titleHasHostPrefix(c.title) && classIsHostFrame(c.className);
        EXPECT_EQ(passes, c.passes) << toUtf8(c.title) << " / " << toUtf8(c.className);
    }
}

// The controller keeps a reference to the window system, so windows must be declared before ctrl.
struct AcadCtrlTest : ::testing::Test {
    MemoryWindowSystem windows;
    AcadCtrl2016 ctrl{windows};
};

TEST_F(AcadCtrlTest, FirstPassingWindowWinsAndEmptyTitlesAreNotAskedForTheirClass) {
    windows.windows = {{1, u"", u"AfxMDIFrame"},
                       {2, u"Notepad", u"Notepad"},
                       {3, u"AutoCAD 2016", u"AfxMDIFrame"},
                       {4, u"AutoCAD 2017", u"AfxMDIFrame"}};
    EXPECT_EQ(ctrl.FindAcadWindow(), 3u);
    // One class query proves the order of the tests: windows 1 and 2 fall out by title alone, and
    // window 4 is not reached because the search stops at 3.
    EXPECT_EQ(windows.events, (std::vector<std::string>{"className(3)"}));
}

TEST_F(AcadCtrlTest, KeepsTheLastFoundWindowAcrossSearchesThatFindNothing) {
    windows.windows = {{7, u"AutoCAD 2016", u"AfxMDIFrame"}};
    ASSERT_EQ(ctrl.FindAcadWindow(), 7u);
    // The new title fails the prefix test, so the search finds nothing and the earlier handle 7 is
    // returned. It is usable only while the window exists: once that ends, the send fails and the
    // record count stays at 1.
    windows.windows[0].title = u"Renamed";
    EXPECT_EQ(ctrl.FindAcadWindow(), 7u);
    EXPECT_TRUE(ctrl.SendAcadCommand(u"\u0003")) << "the kept window still exists";
    windows.windows[0].exists = false;
    EXPECT_FALSE(ctrl.SendAcadCommand(u"\u0003"));
    EXPECT_EQ(windows.copyData.size(), 1u);
}

TEST_F(AcadCtrlTest, CancelCommandRecordAndNullMessage) {
    windows.windows = {{9, u"AutoCAD 2016", u"Afx:1:8:2"}};
    ASSERT_TRUE(ctrl.SendAcadCommand(u"\u0003"));
    ASSERT_EQ(windows.copyData.size(), 1u);
    const auto& sent = windows.copyData[0];
    EXPECT_EQ(sent.window, 9u);
    EXPECT_EQ(sent.record.dwData, 1u);
    // cbData counts bytes and includes the terminator: one character and the zero, two bytes each,
    // make 4.
    EXPECT_EQ(sent.record.cbData, 4u);
    EXPECT_EQ(sent.record.lpData[0], u'\u0003');
    EXPECT_EQ(sent.record.lpData[1], u'\0');
    EXPECT_EQ(windows.events.back(), "postNull(9)");
}

TEST_F(AcadCtrlTest, NoWindowOrOverlongCommandSendsNothing) {
    EXPECT_FALSE(ctrl.SendAcadCommand(u"\u0003"));
    windows.windows = {{9, u"AutoCAD 2016", u"AfxMDIFrame"}};
    // The longest command that fits: 511 units and the terminator are 512 units, or 1024 bytes.
    // One unit more is refused before anything is sent, so the count stays at 1.
    EXPECT_TRUE(ctrl.SendAcadCommand(UString(511, u'x')));
    EXPECT_EQ(windows.copyData.back().record.cbData, 1024u);
    EXPECT_FALSE(ctrl.SendAcadCommand(UString(512, u'x')));
    EXPECT_EQ(windows.copyData.size(), 1u);
}

TEST_F(AcadCtrlTest, TheReportedFrameIsTakenOnlyWhenTheTitleTestFindsNoneAndItIsAHostFrameOfAnotherProgram) {
    const struct Case {
        const char* what;
        std::vector<memory::FakeWindow> windows;
        WindowHandle reported;
        WindowHandle expected; // 0: nothing sent
        bool asked;            // whether the reported frame was asked for
    } cases[] = {
        {"titled by the rule",
         {{3, u"AutoCAD 2016", u"AfxMDIFrame"}, {4, u"BricsCAD V23", u"AfxMDIFrame"}},
         4,
         3,
         false},
        {"titled with the host's name", {{4, u"BricsCAD V23", u"Afx:1:8:2"}}, 4, 4, true},
        {"not a host frame's class", {{4, u"BricsCAD V23", u"#32770"}}, 4, 0, true},
        {"the tool's own window", {{4, u"BricsCAD V23", u"AfxMDIFrame", true, false, true}}, 4, 0, true},
        {"no longer there", {{4, u"BricsCAD V23", u"AfxMDIFrame", false}}, 4, 0, true},
        {"no frame reported", {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system and controller for each case, or a window kept from one case would be found
        // in the next.
        MemoryWindowSystem system;
        system.windows = c.windows;
        AcadCtrl2016 search(system);
        bool asked = false;
        // The second argument is a callback asked for a frame only when no title matches. In the
        // first case window 3 matches, so the callback is not run and its answer, 4, plays no
        // part.
        const bool sent = search.SendAcadCommand(u"\u0003", [&] {
            asked = true;
            return c.reported;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(sent, c.expected != 0);
        EXPECT_EQ(system.copyData.empty() ? 0 : system.copyData.back().window, c.expected);
    }
}

TEST_F(AcadCtrlTest, TitlesAreReadThroughA255UnitBuffer) {
    // A prefix beyond the 254 characters looked at cannot count; the class is clipped the same way.
    windows.windows = {{5, u"AutoCAD 2016", UString(u"AfxMDIFrame")}, {6, u"x", u"y"}};
    // "Afx:" and 251 letters fill 255 units, so :8: begins past the 254 that are read and the
    // class fails. Nothing was found earlier in this test either, so the result is 0.
    windows.windows[0].className = u"Afx:" + UString(251, u'a') + u":8:";
    EXPECT_EQ(ctrl.FindAcadWindow(), 0u);
}

} // namespace
} // namespace qv::host
