#pragma once
// Draws the visible cells of a string grid with GDI the classic way: raised sky-blue fixed cells with dark
// lines, white data cells with light lines, the selection in the highlight colour and the current cell, while
// the grid has the focus, with a focus frame instead; a cell with a note gets a corner mark, and a cell the update
// has yet to write the mark of its kind. Coordinates are designed pixels, drawn scaled. Texts whose glyph indices
// a cache keeps are drawn from them, the others from their characters.
#include "grid/grid_geometry.h"
#include "grid/pending_look.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/glyph_index_cache.h"

#include "ui/win32/windows_api.h"

#include <utility>
#include <vector>

namespace qv::win32 {

inline constexpr COLORREF kFixedCellColour = RGB(166, 202, 240);

class GridPainter {
public:
    GridPainter(StringGrid& grid, const GridGeometry& geometry, DpiScale scale, bool focused,
                GlyphIndexCache* glyphs = nullptr);
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;
    ~GridPainter();

    // Paints every visible cell and the empty area past the last ones; the font is selected into dc.
    void paint(HDC dc, const RECT& client);
    // Paints the part of the client within area (device pixels) as the whole paint would: the cells there and
    // their neighbours, whose painting may reach into them; the rest of dc is left as it was.
    void paint(HDC dc, const RECT& client, const RECT& area);

private:
    void fill(HDC dc, int left, int top, int width, int height, COLORREF colour);
    void paintCell(HDC dc, const CellSpan& col, const CellSpan& row);
    void paintRegions(HDC dc, const RECT& client);
    void paintOver(HDC dc, const CellOverpaint& over, COLORREF text);
    void paintNoteMark(HDC dc, const RECT& cell);
    void paintPending(HDC dc, const RECT& cell, PendingState state);
    // The text's lines from the cell's top-left corner down, cut at the cell's edges.
    void paintText(HDC dc, const RECT& cell, const UString& text);
    void drawLine(HDC dc, int left, int top, const RECT& cell, std::u16string_view line);
    RECT device(int left, int top, int width, int height) const;
    // The spans whose cells (grid line included) lie between from and to, device pixels, and one more on either
    // side: [first, last) into spans.
    std::pair<std::size_t, std::size_t> spansAround(const std::vector<CellSpan>& spans, LONG from, LONG to) const;

    StringGrid& grid_;
    const GridGeometry& geometry_;
    DpiScale scale_;
    bool focused_;
    GlyphIndexCache* glyphs_;
    GridRect selection_;
    int lineHeight_ = 0; // device pixels from one line's top to the next's, of the font selected for the paint
    // The tint's one pixel, made at the first tinted cell of a paint.
    HBITMAP tint_ = nullptr;
    std::uint32_t* tintPixel_ = nullptr;
    HDC tintDc_ = nullptr;
    HGDIOBJ oldTintBitmap_ = nullptr;
};

} // namespace qv::win32
