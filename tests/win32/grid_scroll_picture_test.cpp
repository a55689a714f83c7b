// A scroll moves the picture already on screen and paints only what comes into view, yet the window shows
// exactly what a whole repaint of the same view shows: the fixed row and column, the selection, the cursor's
// focus frame, a handler's fill that reaches past its cell, a note's mark and a merged field included.
#include "tests/win32/shell_input.h"
#include "ui/win32/fonts.h"
#include "ui/win32/grid_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::win32::testing {
namespace {

// What the window shows, its scroll bars included, one 0x00RRGGBB value a pixel, row by row: read through the
// window's own device context, which gives the pixels the window has, not what the display may not have taken
// yet.
std::vector<std::uint32_t> screenPixels(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT client{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits, bits + static_cast<std::size_t>(client.right) * client.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// The first pixel row where two pictures differ, -1 where none does.
int firstDifferingRow(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return static_cast<int>(i) / width;
    }
    return a.size() == b.size() ? -1 : 0;
}

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

constexpr int kGreyedColumn = 4;

class GridScrollPictureTest : public ::testing::Test {
protected:
    // One window for all the cases: under wine, taking a foreground window down waits two seconds.
    static void SetUpTestSuite() {
        grid_ = std::make_unique<StringGrid>(14, 80);
        StringGrid& grid = *grid_;
        // Columns and rows of different sizes: a move by the wrong one shows.
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.setColWidth(col, col == 0 ? 30 : 44 + (col * 7) % 23);
        for (int row = 0; row < grid.RowCount(); ++row) {
            grid.setRowHeight(row, 17 + (row * 3) % 7);
            grid.setCell(0, row, std::u16string(u"R") + static_cast<char16_t>(u'0' + row % 10));
            for (int col = 1; col < grid.ColCount(); ++col)
                grid.setCell(col, row,
                             (col % 3 == 0 ? u"配管" : u"T") + std::u16string(1, static_cast<char16_t>(u'A' + col)) +
                                 static_cast<char16_t>(u'0' + row % 10));
        }
        grid.setCellNote(3, 13, u"隠れている文字");
        grid.setMergedRegions({MergedRegion{GridRect{6, 16, 7, 17}, 6, 16}});
        // A greyed column as the form paints it: a fill over the grid lines and into the cell on the left.
        grid.onDrawCell = [&grid](int col, int row, const PixelRect& rect,
                                  DrawState state) -> std::optional<CellOverpaint> {
            if (state.Fixed || col != kGreyedColumn)
                return std::nullopt;
            return CellOverpaint{{rect.Left - 4, rect.Top, rect.Right + 1, rect.Bottom + 1}, rect, grid.cell(col, row)};
        };
        fonts_ = std::make_unique<FontSet>(DpiScale());
        parent_ = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 420, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        window_ = std::make_unique<GridWindow>(
            parent_, 1, RECT{0, 0, 400, 280}, grid, [](const std::function<void()>& f) { f(); }, *fonts_);
    }
    static void TearDownTestSuite() {
        window_.reset();
        DestroyWindow(parent_);
        fonts_.reset();
        grid_.reset();
    }
    void SetUp() override { focus(parent_, window_->handle()); }

    HWND handle() const { return window_->handle(); }
    // The view at the left column and top row, the cursor at the lower right of a selection in view, all of it
    // painted.
    void showWhole(int leftCol, int topRow) {
        grid_->setLeftCol(leftCol);
        grid_->setTopRow(topRow);
        grid_->setSelection({leftCol + 1, topRow + 2, leftCol + 2, topRow + 4});
        settle();
        RedrawWindow(handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // What a whole repaint of the view and its scroll bars shows.
    std::vector<std::uint32_t> wholeRepaint() {
        RedrawWindow(handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return screenPixels(handle());
    }
    int windowWidth() const {
        RECT frame{};
        GetWindowRect(handle(), &frame);
        return frame.right - frame.left;
    }

    static inline std::unique_ptr<StringGrid> grid_;
    static inline std::unique_ptr<FontSet> fonts_;
    static inline HWND parent_ = nullptr;
    static inline std::unique_ptr<GridWindow> window_;
};

struct ScrollCase {
    const char* name;
    int leftCol;
    int topRow;
    void (*scroll)(HWND window, StringGrid& grid);
};

void vertical(HWND window, WORD request) {
    SendMessageW(window, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
}
void horizontal(HWND window, WORD request) {
    SendMessageW(window, WM_HSCROLL, MAKEWPARAM(request, 0), 0);
}

class ScrolledPictureTest : public GridScrollPictureTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrolledPictureTest, ShowsWhatAWholeRepaintShows) {
    const ScrollCase& c = GetParam();
    showWhole(c.leftCol, c.topRow);
    ASSERT_EQ(GetFocus(), handle()) << "the focus frame shows only on a focused grid";
    c.scroll(handle(), *grid_);
    UpdateWindow(handle());
    ASSERT_TRUE(grid_->LeftCol() != c.leftCol || grid_->TopRow() != c.topRow) << "the view did not move";
    const std::vector<std::uint32_t> scrolled = screenPixels(handle());
    const std::vector<std::uint32_t> whole = wholeRepaint();
    EXPECT_EQ(differingPixels(scrolled, whole), 0)
        << "first differing pixel row " << firstDifferingRow(scrolled, whole, windowWidth()) << " at top row "
        << grid_->TopRow() << ", left column " << grid_->LeftCol();
}

INSTANTIATE_TEST_SUITE_P(
    Scrolls, ScrolledPictureTest,
    ::testing::Values(
        ScrollCase{"oneRowDown", 2, 10, [](HWND w, StringGrid&) { vertical(w, SB_LINEDOWN); }},
        ScrollCase{"oneRowUp", 2, 10, [](HWND w, StringGrid&) { vertical(w, SB_LINEUP); }},
        ScrollCase{"oneColumnRight", 2, 10, [](HWND w, StringGrid&) { horizontal(w, SB_LINEDOWN); }},
        ScrollCase{"oneColumnLeft", 2, 10, [](HWND w, StringGrid&) { horizontal(w, SB_LINEUP); }},
        ScrollCase{"pageDown", 2, 10, [](HWND w, StringGrid&) { vertical(w, SB_PAGEDOWN); }},
        ScrollCase{"pageUp", 2, 30, [](HWND w, StringGrid&) { vertical(w, SB_PAGEUP); }},
        ScrollCase{"wheelStep", 2, 10,
                   [](HWND w, StringGrid&) { SendMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }},
        // The merged field and the greyed column come into view from below and from the right.
        ScrollCase{"fieldIntoViewFromBelow", 2, 4, [](HWND w, StringGrid&) { vertical(w, SB_LINEDOWN); }},
        ScrollCase{"greyedColumnIntoViewFromTheLeft", 5, 10, [](HWND w, StringGrid&) { horizontal(w, SB_LINEUP); }},
        // The greyed column's fill reaches into the fixed column once it is the first column after it.
        ScrollCase{"greyedColumnToTheFixedOne", 3, 10, [](HWND w, StringGrid&) { horizontal(w, SB_LINEDOWN); }},
        // Two scrolls before the window paints: what waited to be painted moves along with the pixels.
        ScrollCase{"rowThenColumnBeforeAPaint", 2, 10,
                   [](HWND w, StringGrid&) {
                       vertical(w, SB_LINEDOWN);
                       horizontal(w, SB_LINEDOWN);
                   }},
        ScrollCase{"twoRowsBeforeAPaint", 2, 10,
                   [](HWND w, StringGrid&) {
                       vertical(w, SB_LINEDOWN);
                       vertical(w, SB_LINEDOWN);
                   }},
        // The cursor key on the last row in view moves the cursor and the selection and scrolls a row.
        ScrollCase{"cursorKeyAtTheBottom", 2, 10,
                   [](HWND, StringGrid& grid) {
                       const int bottom = grid.TopRow() + grid.VisibleRows() - 1;
                       grid.setSelection({3, bottom, 3, bottom});
                       press(VK_DOWN);
                       settle();
                   }},
        ScrollCase{"cursorKeyAtTheRightEdge", 2, 10,
                   [](HWND, StringGrid& grid) {
                       const int right = grid.LeftCol() + grid.VisibleCols() - 1;
                       grid.setSelection({right, 12, right, 12});
                       press(VK_RIGHT);
                       settle();
                   }}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

// A scroll by a row moves the pixels on screen instead of painting them again: a mark put on the screen in a
// cell that stays in view moves up with the cell.
TEST_F(GridScrollPictureTest, AScrollMovesThePictureOnScreen) {
    showWhole(2, 10);
    const std::optional<RECT> cell = window_->cellRect(5, 14);
    ASSERT_TRUE(cell);
    constexpr COLORREF kMark = RGB(255, 0, 255);
    const RECT mark{cell->left + 3, cell->top + 3, cell->left + 9, cell->top + 9};
    HDC dc = GetDC(handle());
    SetBkColor(dc, kMark);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &mark, nullptr, 0, nullptr);
    ReleaseDC(handle(), dc);
    const int rowMoved = grid_->rowHeight(10) + 1;

    vertical(handle(), SB_LINEDOWN);
    UpdateWindow(handle());
    const std::vector<std::uint32_t> pixels = screenPixels(handle());
    // The grid has no border: its client area starts where the window does.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * windowWidth() + x]; };
    constexpr std::uint32_t kMarkPixel = 0xFF00FF;
    EXPECT_EQ(at(mark.left + 1, mark.top + 1 - rowMoved), kMarkPixel) << "the mark moved with its cell";
    EXPECT_NE(at(mark.left + 1, mark.top + 1), kMarkPixel);
}

} // namespace
} // namespace qv::win32::testing
