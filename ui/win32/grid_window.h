#pragma once
// The view of a string grid model as a window class of its own: paints the visible cells double-buffered,
// scrolls by whole columns and rows through the model's left column and top row, sizes columns and rows by
// their header lines, shows the model's cell editor as an in-place EDIT, and hands keys and the mouse to the
// model's entry points exactly as Windows delivers them (WM_KEYDOWN, WM_CHAR, WM_KEYUP); an input method's first
// composition on a closed cell opens the editor, which takes the composition over.
#include "grid/grid_geometry.h"
#include "ui/win32/fonts.h"
#include "ui/win32/glyph_index_cache.h"
#include "ui/win32/native_window.h"

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv::win32 {

class GridWindow : public NativeWindow {
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;
    static constexpr wchar_t kClassName[] = L"TStringGrid";
    // How close to a header line the pointer must be to size the column or row.
    static constexpr int kSizingSlack = 2;

    // designed: the grid's place in the parent at 96 dots per inch.
    GridWindow(HWND parent, int id, const RECT& designed, StringGrid& grid, Dispatch dispatch, const FontSet& fonts);
    ~GridWindow() override;

    // At the resolution of the fonts; the parent places the window.
    void setFonts(const FontSet& fonts);
    HWND editor() const { return editor_; }
    // The tooltip that shows the note of the cell under the pointer.
    HWND noteTip() const { return noteTip_; }
    // The cells' layout in designed pixels.
    GridGeometry cellGeometry() const;
    // The cell's area in designed client pixels, without its grid lines; nothing when it is not in view.
    std::optional<RECT> cellRect(int col, int row) const;
    // A point in designed client pixels, on the screen.
    POINT clientToScreen(POINT designed) const;
    // The width of a text in the grid font, in designed pixels.
    int textWidth(const UString& text) const;
    // The glyph indices of the texts in and next to the view, looked up while the program waits for input. Off,
    // every text is drawn from its characters, as a way to compare the two.
    const GlyphIndexCache& glyphCache() const { return glyphs_; }
    void setGlyphCacheEnabled(bool on);
    // Whether texts in or next to the view still wait to be looked up.
    bool shapingAhead() const { return aheadBlock_ < ahead_.size(); }
    // A scroll moves the picture already on screen and paints only what comes into view and the cells whose
    // selection or cursor changed. Off, every change repaints the whole view, as a way to compare the two.
    void setScrollBlitEnabled(bool on);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Sizing {
        bool column;
        int index;
        int start; // where the sized column (row) begins, designed pixels
    };
    static LRESULT CALLBACK editorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self);
    LRESULT editorMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT startComposition(WPARAM wParam, LPARAM lParam);
    // What the grid and its editor want of the keys a dialog loop would take.
    LRESULT dialogCode(LPARAM lParam) const;
    void leaveByTab(bool backwards);
    // The clipboard's first line at the editor's caret.
    void pasteIntoEditor();
    void paint();
    // Paints the part of the client within area (device pixels) through a buffer of the area's size.
    void paintArea(HDC target, const RECT& client, const GridGeometry& geometry, const RECT& area);
    // After a change of the model: what the picture on screen needs, from a move and a few cells to all of it.
    void repaintChanges();
    // Moves the picture on screen by the scroll from before to after and asks for what comes into view; false
    // when the change is more than a scroll along one axis by whole device pixels.
    bool moveContents(const GridGeometry& before, const GridGeometry& after, const RECT& client);
    // Asks for the cells of `cells` in view, and their neighbours, to be painted again.
    void repaintCells(const GridGeometry& geometry, GridRect cells, const RECT& client);
    // After a paint: the cells in view, then the page below, the page above and the columns either side, to be
    // looked up in idle time; nothing changes while the view stays where it was.
    void planShapingAhead();
    // Looks up texts for a few milliseconds and asks to go on while there is more and no input waits.
    void shapeAhead();
    void modelChanged();
    void synchroniseScrollBars();
    void showEditor();
    void editorTextEdited();
    void scroll(bool horizontal, WORD request);
    std::optional<Sizing> sizingAt(POINT designed) const;
    POINT designedPoint(LPARAM lParam) const;
    void mouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    void mouseMoved(WPARAM wParam, LPARAM lParam);
    bool focused() const;
    void createNoteTip();
    // The note of the cell under the pointer for the tooltip; asked again whenever the pointer enters another
    // cell.
    void noteTipText(NMTTDISPINFOW& request);

    StringGrid& grid_;
    Subscription modelSubscription_;
    Dispatch dispatch_;
    const FontSet* fonts_;
    HWND editor_ = nullptr;
    HWND noteTip_ = nullptr;
    std::optional<GridCellRef> pointedCell_;
    UString shownNote_;
    std::optional<Sizing> sizing_;
    bool synchronising_ = false;
    // What the scroll bars were last given: setting a bar costs a redraw of it, so one that stays is left alone.
    struct BarSetting {
        int min, max, page, position;
        friend bool operator==(const BarSetting&, const BarSetting&) = default;
    };
    std::optional<BarSetting> barsShown_[2];
    bool settingEditorText_ = false;

    struct Block {
        int colFrom, colTo, rowFrom, rowTo; // ends excluded
    };
    GlyphIndexCache glyphs_;
    bool glyphCacheOn_ = true;
    GridRect plannedView_{-1, -1, -1, -1};
    std::vector<Block> ahead_;
    std::size_t aheadBlock_ = 0;
    int aheadCol_ = 0;
    int aheadRow_ = 0;
    bool shapingQueued_ = false;

    // What the picture on screen shows, where nothing waits to be painted.
    struct Shown {
        GridGeometry geometry;
        GridRect selection;
        GridCellRef cursor;
        RECT client;
        std::uint64_t look;
        bool editor;
    };
    std::optional<Shown> shown_;
    bool scrollBlitOn_ = true;
};

} // namespace qv::win32
