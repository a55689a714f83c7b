// The cells 更新 has yet to write, as the Windows program shows them: the tint of each kind over the cell, the red
// frame of a cell whose write failed with the reason first in its tooltip, and the fourth status panel counting
// them down cell by cell while 更新 runs.
#include "tests/win32/shell_fixture.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>

#include <vector>

namespace qv::win32::testing {
namespace {

class PendingViewTest : public ShellTest {
protected:
    void SetUp() override {
        acquire();
        focusGrid();
    }
    StringGrid& grid() { return form().StringGrid1; }

    // The cell's colour just inside its left edge and half way down, where no text stands.
    COLORREF colourInside(int col, int row, int inset = 1) {
        settle();
        const RECT cell = *mainWindow().grid().cellRect(col, row);
        const POINT screen = mainWindow().grid().clientToScreen({cell.left + inset, (cell.top + cell.bottom) / 2});
        HDC dc = GetDC(nullptr);
        const COLORREF colour = GetPixel(dc, screen.x, screen.y);
        ReleaseDC(nullptr, dc);
        return colour;
    }
    UString pendingPanel() {
        wchar_t text[64]{};
        SendMessageW(control(kStatusBar1), SB_GETTEXTW, 3, reinterpret_cast<LPARAM>(text));
        return fromWide(text);
    }
    void typeInto(int col, int row, const char16_t* text) {
        grid().setSelection({col, row, col, row});
        type(text);
        press(VK_RETURN);
        ASSERT_TRUE(pumpUntil([&] { return !grid().EditorMode() && grid().cell(col, row) == text; }));
    }
};

TEST_F(PendingViewTest, EachKindOfEditIsTintedAndCountedInTheFourthPanel) {
    const COLORREF white = colourInside(1, 1);
    EXPECT_EQ(white, RGB(255, 255, 255));
    EXPECT_EQ(pendingPanel(), u"\t");
    typeInto(2, 2, u"15"); // changed
    typeInto(2, 3, u"8");  // added
    grid().setSelection({1, 2, 1, 2});
    press(VK_DELETE); // erased
    ASSERT_TRUE(pumpUntil([this] { return grid().cell(1, 2).empty(); }));
    grid().setSelection({1, 1, 1, 1});
    EXPECT_EQ(pendingPanel(), u"\t未更新 3 件");

    const struct {
        int col;
        int row;
        const char* kind;
        bool warm; // amber: more red than blue
    } cells[] = {{2, 2, "changed", true}, {1, 2, "erased", false}, {2, 3, "added", false}};
    std::vector<COLORREF> seen;
    for (const auto& c : cells) {
        SCOPED_TRACE(c.kind);
        const COLORREF colour = colourInside(c.col, c.row);
        EXPECT_NE(colour, white);
        EXPECT_EQ(GetRValue(colour) > GetBValue(colour) + 40, c.warm);
        seen.push_back(colour);
    }
    EXPECT_NE(seen[1], seen[2]) << "erased and added look alike";
    EXPECT_GT(GetGValue(seen[2]), GetRValue(seen[2])) << "the added cell is not green";
}

TEST_F(PendingViewTest, TheFourthPanelFallsCellByCellDuringTheUpdate) {
    typeInto(2, 2, u"15");
    typeInto(2, 3, u"8");
    typeInto(1, 3, u"座金");
    std::vector<UString> shown;
    const Subscription subscription = form().StatusBar1.subscribe([&] {
        const UString text = pendingPanel();
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
    });
    press(VK_RETURN, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return form().Pending.count() == 0 && !form().Busy(); }));
    EXPECT_EQ(shown, (std::vector<UString>{u"\t未更新 2 件", u"\t未更新 1 件", u"\t"}));
}

TEST_F(PendingViewTest, AFailedWriteIsFramedInRedWithTheReasonFirstInItsTooltip) {
    drawing_.failOn("Text.setTextString", std::nullopt, u"書き込みを拒否しました");
    typeInto(2, 2, u"15");
    press(VK_RETURN, {VK_CONTROL});
    ASSERT_TRUE(pumpUntil([this] { return !form().Busy() && !grid().cellPending(2, 2).reason.empty(); }));
    drawing_.clearFailures();
    grid().setSelection({1, 1, 1, 1});
    EXPECT_EQ(colourInside(2, 2, 1), RGB(220, 0, 0));
    EXPECT_NE(colourInside(2, 2, 6), RGB(220, 0, 0)) << "a frame, not a fill";
    EXPECT_EQ(pendingPanel(), u"\t未更新 1 件");

    const std::optional<UString> tip = tooltipOverCell(2, 2);
    ASSERT_TRUE(tip) << "no tooltip over the failed cell";
    const UString reason = grid().cellPending(2, 2).reason;
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(tip->rfind(reason, 0), 0u) << toUtf8(*tip);
}

} // namespace
} // namespace qv::win32::testing
