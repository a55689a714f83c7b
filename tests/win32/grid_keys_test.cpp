// Keys a person presses on the grid, through the system's input queue: typing opens the cell editor, Enter
// closes it and walks the table, Escape takes back the editor's change, Delete empties the selection, and
// Ctrl+C / Ctrl+V go through the real clipboard.
#include "tests/win32/shell_fixture.h"
#include "ui/win32/wide_text.h"

#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace qv::win32::testing {
namespace {

class GridKeysTest : public ShellTest {
protected:
    void SetUp() override {
        acquire();
        focusGrid();
    }
    StringGrid& grid() { return form().StringGrid1; }
    bool cellIs(int col, int row, const UString& text) { return grid().cell(col, row) == text; }
    bool logHas(const UString& line) {
        const auto& lines = form().Memo1.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(GridKeysTest, TypingOpensTheEditorAndEnterStoresTheText) {
    grid().setSelection({1, 2, 1, 2});
    type(u"ナット");
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorMode() && grid().EditorText() == u"ナット"; }));
    EXPECT_TRUE(IsWindowVisible(mainWindow().grid().editor()));
    EXPECT_EQ(windowText(mainWindow().grid().editor()), u"ナット");
    EXPECT_EQ(GetFocus(), mainWindow().grid().editor());
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return !grid().EditorMode(); }));
    EXPECT_EQ(grid().cell(1, 2), u"ナット");
    EXPECT_FALSE(IsWindowVisible(mainWindow().grid().editor()));
}

// An input method's messages as Windows sends them to the window with the focus: the first composition on a closed
// cell opens the editor there, which takes the composition and its committed characters, each once.
TEST_F(GridKeysTest, ACompositionOnAClosedCellOpensTheEditorAndCommitsOnce) {
    grid().setSelection({1, 2, 1, 2});
    const HWND gridWindow = mainWindow().grid().handle();
    const HWND editor = mainWindow().grid().editor();
    ASSERT_EQ(GetFocus(), gridWindow);
    SendMessageW(gridWindow, WM_IME_STARTCOMPOSITION, 0, 0);
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorMode(); }));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(GetFocus(), editor);
    for (char16_t unit : std::u16string(u"日本"))
        SendMessageW(GetFocus(), WM_IME_CHAR, unit, 1);
    SendMessageW(GetFocus(), WM_IME_ENDCOMPOSITION, 0, 0);
    settle();
    EXPECT_EQ(grid().EditorText(), u"日本");
    EXPECT_EQ(windowText(editor), u"日本");

    // Characters committed to the grid itself, its editor closed, arrive once as well.
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return !grid().EditorMode(); }));
    EXPECT_EQ(grid().cell(1, 2), u"日本");
    grid().setSelection({2, 2, 2, 2});
    SetFocus(gridWindow);
    SendMessageW(gridWindow, WM_IME_CHAR, u'か', 1);
    settle();
    EXPECT_EQ(grid().cell(2, 2), u"か");
}

TEST_F(GridKeysTest, EnterWalksDownWhenTheDownOptionIsChecked) {
    SendMessageW(control(kCheckBox3), BM_CLICK, 0, 0);
    focusGrid();
    grid().setSelection({2, 1, 2, 1});
    type(u"7");
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return cellIs(2, 1, u"7") && grid().Row() == 2; }));
    EXPECT_EQ(grid().Col(), 2);
}

TEST_F(GridKeysTest, EscapeTakesBackTheEditorsLastChange) {
    grid().setSelection({2, 2, 2, 2});
    press(VK_RETURN);
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorMode(); }));
    type(u"3");
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorText() == u"123"; }));
    press(VK_ESCAPE);
    ASSERT_TRUE(pumpUntil([this] { return grid().EditorText() == u"12"; }));
    EXPECT_EQ(windowText(mainWindow().grid().editor()), u"12");
    EXPECT_EQ(grid().cell(2, 2), u"12");
}

TEST_F(GridKeysTest, DeleteEmptiesTheSelectedRange) {
    grid().setSelection({1, 1, 2, 2});
    press(VK_DELETE);
    ASSERT_TRUE(pumpUntil([this] { return logHas(u"[DELETE]"); }));
    for (int row : {1, 2})
        for (int col : {1, 2})
            EXPECT_EQ(grid().cell(col, row), u"") << col << "," << row;
    EXPECT_EQ(grid().cell(1, 3), u"ﾅｯﾄ\U00020BB7");
}

TEST_F(GridKeysTest, CtrlCPutsTheRangeOnTheSystemClipboardAndCtrlVTakesItBack) {
    ASSERT_TRUE(setClipboardText(u""));
    grid().setSelection({1, 1, 2, 2});
    press('C', {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([] { return clipboardText() == u"品名\t数量\r\nボルト\t12\r\n"; }))
        << toUtf8(clipboardText());
    EXPECT_TRUE(logHas(u"[Ctrl]+[C]"));

    ASSERT_TRUE(setClipboardText(u"座金\t4\r\n"));
    grid().setSelection({1, 3, 1, 3});
    press('V', {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return cellIs(1, 3, u"座金") && cellIs(2, 3, u"4"); }));
}

// What a spreadsheet puts on the Windows clipboard for a block whose first cell holds two lines: its text writes
// the line break unquoted, its "HTML Format" (UTF-8 after a header of byte offsets) holds the cell whole.
TEST_F(GridKeysTest, CtrlVTakesASpreadsheetsHtmlFormatBeforeItsText) {
    const std::string html = "<html><body><!--StartFragment--><table><tr><td>p<br>\nq</td><td>r</td></tr>"
                             "<tr><td>s</td><td>t</td></tr></table><!--EndFragment--></body></html>";
    const std::string header = "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000000\r\n"
                               "StartFragment:0000000000\r\nEndFragment:0000000000\r\n";
    ASSERT_EQ(header.size(), 105u);
    std::string data = header + html;
    const std::string end = std::to_string(data.size());
    data.replace(data.find("EndHTML:") + 8 + 10 - end.size(), end.size(), end);
    ASSERT_TRUE(setClipboardText(u"p\nq\tr\r\ns\tt\r\n"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size() + 1);
    std::memcpy(GlobalLock(memory), data.c_str(), data.size() + 1);
    GlobalUnlock(memory);
    ASSERT_TRUE(SetClipboardData(RegisterClipboardFormatW(L"HTML Format"), memory));
    CloseClipboard();

    grid().setSelection({1, 2, 1, 2});
    press('V', {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return cellIs(1, 2, u"p\nq"); })) << toUtf8(grid().cell(1, 2));
    EXPECT_EQ(grid().cell(2, 2), u"r");
    EXPECT_EQ(grid().cell(1, 3), u"s");
    EXPECT_EQ(grid().cell(2, 3), u"t");
}

TEST_F(GridKeysTest, ABusyClipboardIsReportedAsCannotOpen) {
    // Another program holds the clipboard open for the whole copy.
    std::promise<void> opened;
    std::promise<void> release;
    std::thread holder([&] {
        OpenClipboard(nullptr);
        opened.set_value();
        release.get_future().wait();
        CloseClipboard();
    });
    opened.get_future().wait();
    UString shown;
    answerNextMessageBox([&shown](const UString& text) { shown = text; });
    grid().setSelection({1, 1, 1, 1});
    press('C', {VK_CONTROL});
    const bool answered = pumpUntil([&shown] { return !shown.empty(); });
    release.set_value();
    holder.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(shown, u"クリップボードへのコピーに失敗しました．");
}

} // namespace
} // namespace qv::win32::testing
