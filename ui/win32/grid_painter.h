#pragma once
// Draws the visible cells of a string grid with GDI the classic way: raised sky-blue fixed cells with dark
// lines, white data cells with light lines, the selection in the highlight colour and the current cell, while
// the grid has the focus, with a focus frame instead; a cell with a note gets a corner mark. Coordinates are
// designed pixels, drawn scaled.
#include "grid/grid_geometry.h"
#include "ui/win32/dpi_scale.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

inline constexpr COLORREF kFixedCellColour = RGB(166, 202, 240);

class GridPainter {
public:
    GridPainter(StringGrid& grid, const GridGeometry& geometry, DpiScale scale, bool focused);

    // Paints every visible cell and the empty area past the last ones; the font is selected into dc.
    void paint(HDC dc, const RECT& client);

private:
    void fill(HDC dc, int left, int top, int width, int height, COLORREF colour);
    void paintCell(HDC dc, const CellSpan& col, const CellSpan& row);
    void paintOver(HDC dc, const CellOverpaint& over, COLORREF text);
    void paintNoteMark(HDC dc, const RECT& cell);
    RECT device(int left, int top, int width, int height) const;

    StringGrid& grid_;
    const GridGeometry& geometry_;
    DpiScale scale_;
    bool focused_;
    GridRect selection_;
};

} // namespace qv::win32
