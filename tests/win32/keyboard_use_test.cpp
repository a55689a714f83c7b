// The main window used from the keyboard alone, through the system's input queue: Tab and Shift+Tab between the
// controls, the focus back where the user was after a command, a message box or another program, a paste into
// the open cell editor, and a whole round (取得, edits, 更新) without the mouse.
#include "tests/win32/shell_fixture.h"
#include "tests/wincom/round_drawing.h"
#include "ui/win32/wide_text.h"

#include <vector>

namespace qv::win32::testing {
namespace {

class KeyboardUseTest : public ShellTest {
protected:
    StringGrid& grid() { return form().StringGrid1; }
    // The focused control: the grid also while its editor has the focus.
    HWND focusedControl() {
        HWND focus = GetFocus();
        return focus == mainWindow().grid().editor() ? mainWindow().grid().handle() : focus;
    }
    bool typingReachesTheGrid(const char16_t* text) {
        type(text);
        return pumpUntil([&] { return grid().EditorMode() && grid().EditorText() == text; });
    }
};

TEST_F(KeyboardUseTest, TabAndShiftTabWalkTheControlsInTheirVisualOrder) {
    acquire();
    focusGrid();
    const std::vector<HWND> order = {control(kButton1),   control(kButton2),   control(kEdit3),
                                     control(kEdit2),     control(kCheckBox2), control(kCheckBox3),
                                     control(kCheckBox4), control(kEdit1),     mainWindow().grid().handle(),
                                     control(kMemo1)};
    // From the grid forwards round the window and back to the grid: the grid's own Tab walks its cells, so
    // Ctrl+Tab leaves it.
    std::vector<HWND> visited;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (focusedControl() == mainWindow().grid().handle())
            press(VK_TAB, {VK_CONTROL});
        else
            press(VK_TAB);
        settle();
        visited.push_back(focusedControl());
    }
    std::vector<HWND> expected(order.begin() + 9, order.end());
    expected.insert(expected.end(), order.begin(), order.begin() + 9);
    EXPECT_EQ(visited, expected);
    // And back.
    press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    settle();
    EXPECT_EQ(focusedControl(), control(kEdit1));
    EXPECT_EQ(grid().Col(), 1) << "Ctrl+Tab is not a cell move";
}

TEST_F(KeyboardUseTest, TabWalksTheCellsAlsoFromTheOpenEditor) {
    acquire();
    focusGrid();
    grid().setSelection({1, 1, 1, 1});
    press(VK_TAB);
    ASSERT_TRUE(pumpUntil([this] { return grid().Col() == 2; }));
    EXPECT_EQ(focusedControl(), mainWindow().grid().handle());
    press(VK_F2);
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorMode(); }));
    press(VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(pumpUntil([this] { return grid().Col() == 1; }));
    EXPECT_EQ(focusedControl(), mainWindow().grid().handle());
    press(VK_TAB, {VK_CONTROL});
    EXPECT_TRUE(pumpUntil([this] { return GetFocus() == control(kMemo1); })) << "Ctrl+Tab leaves the open editor";
}

TEST_F(KeyboardUseTest, AWholeRoundWithoutTheMouse) {
    // The program opens with the grid focused; Ctrl+Tab leaves it for the log, and Tab goes on to 取得.
    ASSERT_TRUE(focus(mainWindow().handle(), mainWindow().grid().handle()));
    press(VK_TAB, {VK_CONTROL});
    press(VK_TAB);
    ASSERT_TRUE(pumpUntil([this] { return GetFocus() == control(kButton1); }));
    press(VK_SPACE);
    ASSERT_TRUE(pumpUntil([this] { return grid().RowCount() == 4 && form().Button2.Enabled(); }));
    // After the pick the grid has the keys.
    ASSERT_TRUE(pumpUntil([this] { return focusedControl() == mainWindow().grid().handle(); }));
    grid().setSelection({2, 2, 2, 2});
    type(u"15");
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return grid().cell(2, 2) == u"15" && !grid().EditorMode(); }));
    press(VK_RETURN, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return form().Pending.count() == 0 && !form().Busy(); }));
    EXPECT_NE(wincom::dumpDrawing(drawing_).find("'15'"), std::string::npos);
    EXPECT_EQ(focusedControl(), mainWindow().grid().handle());

    // 更新 pressed as a button leaves the keys with the grid as well.
    type(u"7");
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return form().Pending.count() == 1; }));
    ASSERT_TRUE(focus(mainWindow().handle(), control(kButton2)));
    press(VK_SPACE);
    ASSERT_TRUE(pumpUntil([this] { return form().Pending.count() == 0 && !form().Busy(); }));
    EXPECT_TRUE(pumpUntil([this] { return focusedControl() == mainWindow().grid().handle(); }));
    EXPECT_TRUE(typingReachesTheGrid(u"x"));
}

TEST_F(KeyboardUseTest, TheKeysGoBackToTheGridAfterAMessageBox) {
    acquire();
    focusGrid();
    bool answered = false;
    answerNextMessageBox([&answered](const UString&) { answered = true; });
    form().dispatch([this] { form().platform().ShowMessage(u"お知らせ"); });
    ASSERT_TRUE(answered);
    settle();
    EXPECT_TRUE(typingReachesTheGrid(u"a"));
}

TEST_F(KeyboardUseTest, TheKeysGoBackWhereTheUserWasAfterAnotherProgram) {
    acquire();
    ASSERT_TRUE(focus(mainWindow().handle(), control(kEdit1)));
    // A window of its own stands in for the other program.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(focus(other, other));
    SetForegroundWindow(mainWindow().handle());
    ASSERT_TRUE(pumpUntil([this] { return GetForegroundWindow() == mainWindow().handle(); }));
    EXPECT_TRUE(pumpUntil([this] { return GetFocus() == control(kEdit1); }));
    ASSERT_TRUE(focus(other, other));
    DestroyWindow(other);
    ASSERT_TRUE(pumpUntil([this] { return GetForegroundWindow() == mainWindow().handle(); }));
    EXPECT_TRUE(pumpUntil([this] { return GetFocus() == control(kEdit1); }));
}

TEST_F(KeyboardUseTest, ThePickGivesTheGridTheKeysWhereverTheyWere) {
    ASSERT_TRUE(focus(mainWindow().handle(), control(kEdit1)));
    PostMessageW(control(kButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(pumpUntil([this] { return grid().RowCount() == 4 && form().Button2.Enabled(); }));
    ASSERT_TRUE(pumpUntil([this] { return focusedControl() == mainWindow().grid().handle(); }));
    grid().setSelection({1, 3, 1, 3});
    EXPECT_TRUE(typingReachesTheGrid(u"b"));
}

TEST_F(KeyboardUseTest, CtrlVInTheOpenEditorPastesOnceAtTheCaret) {
    acquire();
    focusGrid();
    grid().setSelection({2, 2, 2, 2});
    ASSERT_TRUE(setClipboardText(u"XY\r\n"));
    press(VK_F2);
    press(VK_END);
    type(u"ab");
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorText() == u"12ab"; })) << toUtf8(grid().EditorText());
    press('V', {VK_CONTROL});
    settle();
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return !grid().EditorMode(); }));
    EXPECT_EQ(grid().cell(2, 2), u"12abXY");

    // A block of cells is still pasted as a block, once.
    ASSERT_TRUE(setClipboardText(u"P\tQ\r\n"));
    grid().setSelection({1, 3, 1, 3});
    press(VK_F2);
    press('V', {VK_CONTROL});
    settle();
    ASSERT_TRUE(pumpUntil([this] { return grid().cell(2, 3) == u"Q"; }));
    EXPECT_EQ(grid().cell(1, 3), u"P");
    EXPECT_EQ(windowText(mainWindow().grid().editor()), u"P");
}

} // namespace
} // namespace qv::win32::testing
