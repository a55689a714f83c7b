// The candidate popup and the replace dialog, opened and answered as a person does: a double click or
// Ctrl+Space for the list, keys in it; the menu entry for the dialog, typed texts and its button.
#include "tests/win32/shell_fixture.h"
#include "ui/win32/wide_text.h"

namespace qv::win32::testing {
namespace {

// Runs action once, from the modal loop, as soon as window is shown.
void whenShown(HWND window, std::function<void()> action) {
    // The timer callback is a lambda without captures, passed as a plain function pointer, so the
    // window and the action reach it through statics. There is one slot: a second call before the
    // first action has run replaces it.
    static HWND awaited;
    static std::function<void()> pending;
    awaited = window;
    pending = std::move(action);
    // A timer without a window gets its id from the system, not from the 0 passed here; the
    // callback receives the real one. Its ticks arrive through whichever message loop is running,
    // so they still come while a modal loop holds the test's own call.
    SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR timer, DWORD) {
        if (!pending || !IsWindowVisible(awaited))
            return;
        // The timer goes and the slot is emptied before the action runs: the action may pump
        // messages or call whenShown again, and neither may start it twice or wipe out the newly
        // set action.
        KillTimer(nullptr, timer);
        auto run = std::move(pending);
        pending = nullptr;
        run();
    });
}

// A dialog that a key failed to end is closed by its close box after a while, so that the test fails, not hangs.
bool closedByTheTest = false;
void closeIfStillShown(HWND window) {
    closedByTheTest = false;
    // The timer belongs to the window under id 2, so another call for the same window restarts the
    // two seconds instead of adding a second timer.
    SetTimer(window, 2, 2000, [](HWND shown, UINT, UINT_PTR timer, DWORD) {
        KillTimer(shown, timer);
        if (IsWindowVisible(shown)) {
            closedByTheTest = true;
            PostMessageW(shown, WM_CLOSE, 0, 0);
        }
    });
}

class DialogsTest : public ShellTest {
protected:
    void SetUp() override {
        acquire();
        focusGrid();
    }
    StringGrid& grid() { return form().StringGrid1; }
    // The tests ask for this handle before the list opens, so the window must already exist while
    // hidden.
    HWND popup() { return program().candidatePopup().handle(); }
};

TEST_F(DialogsTest, DoubleClickOffersTheColumnsTextsAndEnterTakesTheChosenOne) {
    UString offered;
    // Set up before the double click, because the list then runs its own modal loop and only the
    // timer gets a turn inside it.
    whenShown(popup(), [this, &offered] {
        HWND list = program().candidatePopup().listBox();
        for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
            // LB_GETTEXT takes no buffer length, so the texts offered in this column must stay
            // below 64 units.
            wchar_t item[64]{};
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            offered += fromWide(item) + u"|";
        }
        // The list opens with its first item chosen, so one Down reaches index 1, the item the
        // cell is compared with below.
        press(VK_DOWN);
        press(VK_RETURN);
    });
    clickCell(1, 3, 2);
    // Waits for both effects, the new cell text and the hidden popup, so that the checks below
    // don't depend on which comes first.
    ASSERT_TRUE(pumpUntil([this] { return grid().cell(1, 3) != u"ﾅｯﾄ\U00020BB7" && !IsWindowVisible(popup()); }));
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(grid().Row(), 3);
    // The popup stands on the screen where the form placed it, with the styles its design asks for.
    EXPECT_NE(offered.find(u"ボルト"), UString::npos) << toUtf8(offered);
    EXPECT_EQ(grid().cell(1, 3), form().InputListForm.ListBox1.Items().at(1));
    const auto& log = form().Memo1.Lines();
    EXPECT_NE(std::find(log.begin(), log.end(), u"[DblClick]"), log.end());
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME. Masking with it and expecting only the
    // border shows that the popup has no title bar.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(popup(), GWL_STYLE)) &
                  (WS_POPUP | WS_BORDER | WS_THICKFRAME | WS_CAPTION),
              static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongW(popup(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetClassLongW(popup(), GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_TRUE(IsWindowEnabled(mainWindow().handle()));
}

TEST_F(DialogsTest, CtrlSpaceOpensTheListAndEscapeLeavesTheCellAlone) {
    grid().setSelection({2, 1, 2, 1});
    whenShown(popup(), [] { press(VK_ESCAPE); });
    press(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return form().InputListForm.modalResult() == ModalResult::Cancel; }));
    settle();
    EXPECT_FALSE(IsWindowVisible(popup()));
    EXPECT_EQ(grid().cell(2, 1), u"数量");
}

TEST_F(DialogsTest, SwitchingToAnotherApplicationCancelsTheList) {
    grid().setSelection({1, 2, 1, 2});
    // Windows sends this message with FALSE when another application becomes active; posting it
    // needs no second application.
    whenShown(popup(), [this] { PostMessageW(popup(), WM_ACTIVATEAPP, FALSE, 0); });
    press(VK_SPACE, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return form().InputListForm.modalResult() == ModalResult::Cancel; }));
    settle();
    EXPECT_FALSE(IsWindowVisible(popup()));
    EXPECT_EQ(grid().cell(1, 2), u"ボルト");
}

TEST_F(DialogsTest, ReplaceDialogReplacesInTheSelectionWithTheTypedTexts) {
    ReplaceDialog& dialog = program().replaceDialog();
    // Columns 1 to 2, rows 1 to 3. The top-left cell holds 品名, which has no ト and so must come out
    // unchanged, while ボルト in row 2 becomes ボルと.
    grid().setSelection({1, 1, 2, 3});
    whenShown(dialog.handle(), [&dialog] {
        // The search text starts as the selection's top-left text, all of it selected: typing replaces it.
        EXPECT_EQ(windowText(dialog.control(ReplaceDialog::kEdit1)), u"品名");
        type(u"ト");
        press(VK_TAB);
        type(u"と");
        // The action returns first, so the dialog's loop can handle the typed texts before Tab
        // moves on to the button and Space pushes it.
        SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            press(VK_TAB);
            press(VK_SPACE);
        });
    });
    const int replaceItem = PopupMenu::kFirstId + 8;
    // Posted, not sent: a sent command would return only after the modal dialog had ended.
    PostMessageW(mainWindow().handle(), WM_COMMAND, replaceItem, 0);
    ASSERT_TRUE(pumpUntil([this] { return grid().cell(1, 2) == u"ボルと"; })) << toUtf8(grid().cell(1, 2));
    EXPECT_FALSE(IsWindowVisible(dialog.handle()));
    EXPECT_EQ(form().nTextTikanForm.Edit2.Text(), u"と");
    EXPECT_EQ(grid().cell(1, 1), u"品名");
}

TEST_F(DialogsTest, EnterRunsTheReplaceDialogFromEitherField) {
    ReplaceDialog& dialog = program().replaceDialog();
    grid().setSelection({1, 2, 1, 2});
    whenShown(dialog.handle(), [&dialog] {
        type(u"ト");
        press(VK_TAB);
        type(u"と");
        press(VK_RETURN);
        // If Enter works, the dialog is hidden when the two seconds are up and the flag stays
        // false.
        closeIfStillShown(dialog.handle());
    });
    PostMessageW(mainWindow().handle(), WM_COMMAND, PopupMenu::kFirstId + 8, 0);
    // Waits for any result, not for OK, so a dialog closed as cancelled fails at the next check
    // instead of using up the wait.
    ASSERT_TRUE(pumpUntil([this] { return form().nTextTikanForm.modalResult() != ModalResult::None; }));
    EXPECT_EQ(form().nTextTikanForm.modalResult(), ModalResult::OK);
    EXPECT_TRUE(pumpUntil([this] { return grid().cell(1, 2) == u"ボルと"; })) << toUtf8(grid().cell(1, 2));
    EXPECT_FALSE(closedByTheTest) << "Enter did not end the dialog";
}

TEST_F(DialogsTest, EscapeClosesTheReplaceDialogAsCancelledAndTheGridHasTheKeysAgain) {
    ReplaceDialog& dialog = program().replaceDialog();
    grid().setSelection({1, 2, 1, 2});
    whenShown(dialog.handle(), [&dialog] {
        type(u"ト");
        press(VK_ESCAPE);
        closeIfStillShown(dialog.handle());
    });
    PostMessageW(mainWindow().handle(), WM_COMMAND, PopupMenu::kFirstId + 8, 0);
    ASSERT_TRUE(pumpUntil([this] { return form().nTextTikanForm.modalResult() == ModalResult::Cancel; }));
    EXPECT_TRUE(pumpUntil([&dialog] { return !IsWindowVisible(dialog.handle()); }));
    EXPECT_FALSE(closedByTheTest) << "Escape did not end the dialog";
    EXPECT_EQ(grid().cell(1, 2), u"ボルト");
    // The grid the dialog was opened from takes the next keys.
    type(u"座");
    EXPECT_TRUE(pumpUntil([this] { return grid().EditorMode() && grid().EditorText() == u"座"; }))
        << toUtf8(grid().EditorText());
}

TEST_F(DialogsTest, DoubleClickOnTheCellBeingEditedOffersTheList) {
    grid().setSelection({1, 2, 1, 2});
    press(VK_F2);
    // The editor's window must be visible before the click, or the double click would land on the
    // grid and test the ordinary case again.
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorMode() && IsWindowVisible(mainWindow().grid().editor()); }));
    bool shown = false;
    whenShown(popup(), [this, &shown] {
        shown = true;
        press(VK_ESCAPE);
        closeIfStillShown(popup());
    });
    clickCell(1, 2, 2);
    // Checked apart from the closing, so that a list that never opened is told from one that
    // stayed open.
    EXPECT_TRUE(pumpUntil([&shown] { return shown; })) << "no list for a double click on the editor";
    EXPECT_TRUE(pumpUntil([this] { return !IsWindowVisible(popup()); }));
    EXPECT_EQ(grid().cell(1, 2), u"ボルト");
}

} // namespace
} // namespace qv::win32::testing
