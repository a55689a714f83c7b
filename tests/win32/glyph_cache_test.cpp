// Texts drawn from the glyph indices the grid keeps look exactly as texts drawn from their characters, and the
// grid window looks up the texts in and around its view while it waits for input.
#include "grid/cell_lines.h"
#include "grid/grid_geometry.h"
#include "ui/win32/fonts.h"
#include "ui/win32/glyph_index_cache.h"
#include "ui/win32/grid_painter.h"
#include "ui/win32/grid_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv::win32::testing {
namespace {

// A 32-bit picture the painter draws into, off screen.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    std::vector<std::uint32_t> pixels() const {
        GdiFlush();
        return {bits_, bits_ + static_cast<std::size_t>(width_) * height_};
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

constexpr int kWidth = 260;
constexpr int kHeight = 80;

// The 4 × 3 grid's picture, painted in the font with or without glyph indices kept for every text in it.
std::vector<std::uint32_t> paintGrid(StringGrid& grid, HFONT font, GlyphIndexCache* glyphs) {
    Canvas canvas(kWidth, kHeight);
    HGDIOBJ oldFont = SelectObject(canvas.dc(), font);
    if (glyphs) {
        glyphs->useFont(canvas.dc());
        for (int row = 0; row < grid.RowCount(); ++row) {
            for (int col = 0; col < grid.ColCount(); ++col) {
                for (const std::u16string_view line : cellLines(grid.cell(col, row)))
                    glyphs->prepare(canvas.dc(), line);
            }
        }
    }
    const GridGeometry geometry(grid, kWidth, kHeight);
    const RECT client{0, 0, kWidth, kHeight};
    GridPainter(grid, geometry, DpiScale(), false, glyphs).paint(canvas.dc(), client);
    SelectObject(canvas.dc(), oldFont);
    return canvas.pixels();
}

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

struct PictureCase {
    const char* name;
    UString text;
    bool gridFont;    // else the window's Tahoma, whose kanji come from the Japanese face linked to it
    bool highlighted; // the cell lies in the selection
    // How the cache draws it: from glyph indices, from its characters, or either (wine's font linking gives
    // glyph indices of the linked face where Windows marks them missing).
    enum { Glyphs, Characters, Either } drawn;
};

class GlyphPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GlyphPictureTest, PaintsTheSamePixelsAsDrawingTheCharacters) {
    const PictureCase& c = GetParam();
    StringGrid grid(4, 3);
    for (const int col : {1, 2, 3})
        grid.setColWidth(col, 60);
    grid.setColWidth(0, 20);
    grid.setCell(0, 1, u"1");
    grid.setCell(1, 1, c.text);
    grid.setCell(2, 1, u"T12");
    grid.setCell(1, 2, c.text);
    grid.setSelection(c.highlighted ? GridRect{1, 1, 2, 2} : GridRect{3, 2, 3, 2});
    const FontSet fonts{DpiScale()};
    const HFONT font = c.gridFont ? fonts.grid() : fonts.window();

    GlyphIndexCache glyphs;
    const auto direct = paintGrid(grid, font, nullptr);
    const auto cached = paintGrid(grid, font, &glyphs);
    EXPECT_EQ(differingPixels(direct, cached), 0);
    for (const std::u16string_view line : cellLines(c.text))
        if (c.drawn != PictureCase::Either)
            EXPECT_EQ(glyphs.glyphs(line) != nullptr, c.drawn == PictureCase::Glyphs) << "line of " << line.size();
    // A picture with no text in it would match too: the text must have left its mark.
    grid.setCell(1, 1, u"");
    grid.setCell(1, 2, u"");
    EXPECT_GT(differingPixels(direct, paintGrid(grid, font, nullptr)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GlyphPictureTest,
    ::testing::Values(PictureCase{"plain", u"T4711", true, false, PictureCase::Glyphs},
                      PictureCase{"kanji", u"配管継手12", true, false, PictureCase::Glyphs},
                      PictureCase{"kanjiFromALinkedFont", u"配管T12", false, false, PictureCase::Either},
                      // A character no face has: the font's own stand-in, drawn by GDI from the character.
                      PictureCase{"missingGlyph", u"A\uE000B", true, false, PictureCase::Characters},
                      PictureCase{"highlighted", u"配管継手12", true, true, PictureCase::Glyphs},
                      // Far wider than its 60-pixel cell: cut at the cell's edge, not spilled into the next.
                      PictureCase{"clipped", u"フランジ継手 SUS304 呼び径 50A 10K", true, false, PictureCase::Glyphs},
                      PictureCase{"twoLines", u"上の行\n下の行", true, true, PictureCase::Glyphs}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

class GlyphIndexCacheTest : public ::testing::Test {
protected:
    GlyphIndexCacheTest() : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, fonts_.grid())) {}
    ~GlyphIndexCacheTest() override {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    const FontSet fonts_{DpiScale()};
    HDC dc_;
    HGDIOBJ old_;
};

// The memory bound holds: the texts used longest ago go first, and looking one up counts as using it.
TEST_F(GlyphIndexCacheTest, ForgetsTheTextsUsedLongestAgoBeyondItsBudget) {
    GlyphIndexCache glyphs(2048);
    glyphs.useFont(dc_);
    ASSERT_TRUE(glyphs.prepare(dc_, u"A0"));
    for (int i = 1; i < 100; ++i) {
        glyphs.glyphs(u"A0");
        glyphs.prepare(dc_, u"A" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + char16_t(u'a' + i / 10));
        EXPECT_LE(glyphs.bytes(), glyphs.budget());
    }
    EXPECT_TRUE(glyphs.contains(u"A0")) << "used all along";
    EXPECT_FALSE(glyphs.contains(u"A1a")) << "used once, long ago";
    EXPECT_TRUE(glyphs.contains(u"A9j")) << "the last one kept";
    EXPECT_GT(glyphs.size(), 4u);
    EXPECT_FALSE(glyphs.prepare(dc_, u"A0")) << "kept already";
}

TEST_F(GlyphIndexCacheTest, AnotherFontDropsEveryTextKept) {
    GlyphIndexCache glyphs;
    glyphs.useFont(dc_);
    glyphs.prepare(dc_, u"T12");
    glyphs.useFont(dc_);
    EXPECT_TRUE(glyphs.contains(u"T12"));
    SelectObject(dc_, fonts_.candidateList());
    glyphs.useFont(dc_);
    EXPECT_FALSE(glyphs.contains(u"T12"));
    EXPECT_EQ(glyphs.bytes(), 0u);
}

// Texts the glyph indices would draw otherwise than their characters: a character of two code units and a
// script shaped from its characters.
TEST_F(GlyphIndexCacheTest, TextsGdiShapesItselfAreDrawnFromTheirCharacters) {
    GlyphIndexCache glyphs;
    glyphs.useFont(dc_);
    for (const UString text : {UString(u"𠮷野家"), UString(u"\u0645\u0631\u062d\u0628\u0627"), UString(u"A\tB")}) {
        EXPECT_TRUE(glyphs.prepare(dc_, text));
        EXPECT_TRUE(glyphs.contains(text));
        EXPECT_EQ(glyphs.glyphs(text), nullptr);
    }
}

// The window looks up, while nothing else happens, the texts in view and a page below it, but not the whole
// table.
TEST(GridWindowShapingTest, LooksUpTheTextsInAndBelowTheViewWhileIdle) {
    StringGrid grid(6, 200);
    for (int row = 1; row < 200; ++row) {
        for (int col = 0; col < 6; ++col)
            grid.setCell(col, row,
                         u"R" + std::u16string(std::to_string(row).begin(), std::to_string(row).end()) + u"C" +
                             char16_t(u'0' + col));
    }
    const FontSet fonts{DpiScale()};
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    {
        GridWindow window(
            parent, 1, RECT{0, 0, 480, 280}, grid, [](const std::function<void()>& f) { f(); }, fonts);
        UpdateWindow(window.handle());
        const DWORD until = GetTickCount() + 5000;
        MSG message{};
        while (window.shapingAhead() && GetTickCount() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            Sleep(1);
        }
        EXPECT_FALSE(window.shapingAhead());
        const int rows = grid.VisibleRows();
        ASSERT_GT(rows, 3);
        const auto text = [&](int col, int row) { return grid.cell(col, row); };
        EXPECT_TRUE(window.glyphCache().contains(text(0, 1)));
        EXPECT_TRUE(window.glyphCache().contains(text(5, rows)));
        EXPECT_TRUE(window.glyphCache().contains(text(2, 2 * rows))) << "a page below the view";
        EXPECT_FALSE(window.glyphCache().contains(text(2, 5 * rows))) << "far below the view";

        grid.setTopRow(100);
        UpdateWindow(window.handle());
        EXPECT_TRUE(window.shapingAhead()) << "a new view brings new texts to look up";
    }
    DestroyWindow(parent);
}

} // namespace
} // namespace qv::win32::testing
