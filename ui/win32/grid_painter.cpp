#include "ui/win32/grid_painter.h"

#include "grid/cell_lines.h"
#include "ui/win32/wide_text.h"

#include <algorithm>

namespace qv::win32 {

namespace {
// Texts start this far inside the cell, as the classic grid draws them.
constexpr int kTextInset = 2;
constexpr COLORREF kFixedLine = RGB(0, 0, 0);
constexpr COLORREF kLine = RGB(192, 192, 192);
constexpr COLORREF kBevelLight = RGB(255, 255, 255);
constexpr COLORREF kBevelShadow = RGB(160, 160, 160);
constexpr COLORREF kNoteMark = RGB(220, 0, 0);
constexpr int kNoteMarkSize = 6;

bool inside(const GridRect& r, int col, int row) {
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}
} // namespace

GridPainter::GridPainter(StringGrid& grid, const GridGeometry& geometry, DpiScale scale, bool focused,
                         GlyphIndexCache* glyphs)
    : grid_(grid), geometry_(geometry), scale_(scale), focused_(focused), glyphs_(glyphs),
      selection_(grid.Selection()) {}

RECT GridPainter::device(int left, int top, int width, int height) const {
    return {scale_.px(left), scale_.px(top), scale_.px(left + width), scale_.px(top + height)};
}

void GridPainter::fill(HDC dc, int left, int top, int width, int height, COLORREF colour) {
    const RECT r = device(left, top, width, height);
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

std::pair<std::size_t, std::size_t> GridPainter::spansAround(const std::vector<CellSpan>& spans, LONG from,
                                                             LONG to) const {
    std::size_t first = spans.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const CellSpan& s = spans[i];
        if (scale_.px(s.start) < to && scale_.px(s.end() + kGridLineWidth) > from) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    if (first >= last)
        return {0, 0};
    return {first > 0 ? first - 1 : 0, std::min(last + 1, spans.size())};
}

void GridPainter::paint(HDC dc, const RECT& client) {
    paint(dc, client, client);
}

void GridPainter::paint(HDC dc, const RECT& client, const RECT& area) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    const auto& columns = geometry_.columns();
    const auto& rows = geometry_.rows();
    if (columns.empty() || rows.empty())
        return;
    // The lines go in whole before the cells; a cell never paints over its own lines.
    geometry_.forEachLongLine(grid_.FixedCols(), grid_.FixedRows(),
                              [this, dc](int x, int y, int width, int height, bool fixedLine) {
                                  fill(dc, x, y, width, height, fixedLine ? kFixedLine : kLine);
                              });
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    if (glyphs_)
        glyphs_->useFont(dc);
    // A handler's fill reaches a little past its cell, over the grid lines and into the cell on the left: the
    // cells next to the area are painted too, in the same order as in the whole paint, for what they leave in it.
    const auto [colFrom, colTo] = spansAround(columns, area.left, area.right);
    const auto [rowFrom, rowTo] = spansAround(rows, area.top, area.bottom);
    for (std::size_t r = rowFrom; r < rowTo; ++r) {
        for (std::size_t c = colFrom; c < colTo; ++c)
            paintCell(dc, columns[c], rows[r]);
    }
    paintRegions(dc, client);
}

// A merged field is painted over its lattice cells as one cell, the lines between them covered: the look of its
// top-left cell with the text, note, pending state and handler's painting of the cell that holds its text. Only
// the scrolled part of the grid shows it, never the frozen cells.
void GridPainter::paintRegions(HDC dc, const RECT& client) {
    for (const MergedRegion& region : grid_.mergedRegions()) {
        const GridRect& cells = region.cells;
        if (!grid_.regionAt(cells.Left, cells.Top))
            continue;
        const auto box = geometry_.blockRect(grid_, cells);
        if (!box || box->Right <= box->Left || box->Bottom <= box->Top)
            continue;
        const bool current = cells.Left == grid_.Col() && cells.Top == grid_.Row();
        const bool selected = inside(selection_, cells.Left, cells.Top);
        const bool highlighted = selected && !(current && focused_);
        const RECT cell = device(box->Left, box->Top, box->Right - box->Left, box->Bottom - box->Top);

        const int saved = SaveDC(dc);
        IntersectClipRect(dc, scale_.px(geometry_.fixedWidth()), scale_.px(geometry_.fixedHeight()), client.right,
                          client.bottom);
        fill(dc, box->Left, box->Top, box->Right - box->Left, box->Bottom - box->Top,
             GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const COLORREF textColour = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        const UString& content = grid_.shownText(cells.Left, cells.Top);
        if (!content.empty()) {
            SetTextColor(dc, textColour);
            paintText(dc, cell, content);
        }
        if (!grid_.cellNote(region.textCol, region.textRow).empty())
            paintNoteMark(dc, cell);
        const DrawState state{selected, current && focused_, false};
        const PendingState pending = grid_.cellPending(region.textCol, region.textRow).state;
        if (const auto over = grid_.drawCell(region.textCol, region.textRow, *box, state)) {
            paintOver(dc, *over, textColour);
        } else if (current && focused_) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            DrawFocusRect(dc, &cell);
        }
        paintPending(dc, cell, pending);
        RestoreDC(dc, saved);
    }
}

void GridPainter::paintCell(HDC dc, const CellSpan& col, const CellSpan& row) {
    if (col.size <= 0 || row.size <= 0)
        return;
    const bool fixed = col.index < grid_.FixedCols() || row.index < grid_.FixedRows();
    const bool current = col.index == grid_.Col() && row.index == grid_.Row();
    const bool highlighted = !fixed && inside(selection_, col.index, row.index) && !(current && focused_);

    if (fixed) {
        fill(dc, col.start, row.start, col.size, row.size, kFixedCellColour);
        fill(dc, col.start, row.start, col.size, 1, kBevelLight);
        fill(dc, col.start, row.start, 1, row.size, kBevelLight);
        fill(dc, col.start, row.end() - 1, col.size, 1, kBevelShadow);
        fill(dc, col.end() - 1, row.start, 1, row.size, kBevelShadow);
    } else if (highlighted) {
        fill(dc, col.start, row.start, col.size, row.size, GetSysColor(COLOR_HIGHLIGHT));
    }

    const COLORREF textColour = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const RECT cell = device(col.start, row.start, col.size, row.size);
    const UString& content = grid_.cell(col.index, row.index);
    if (!content.empty()) {
        SetTextColor(dc, textColour);
        paintText(dc, cell, content);
    }

    if (!fixed && !grid_.cellNote(col.index, row.index).empty())
        paintNoteMark(dc, cell);

    const DrawState state{inside(selection_, col.index, row.index), current && focused_, fixed};
    const PixelRect rect{col.start, row.start, col.end(), row.end()};
    const PendingState pending = grid_.cellPending(col.index, row.index).state;
    if (const auto over = grid_.drawCell(col.index, row.index, rect, state)) {
        paintOver(dc, *over, textColour);
        paintPending(dc, cell, pending);
        return;
    }
    paintPending(dc, cell, pending);
    if (current && focused_ && !fixed) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        DrawFocusRect(dc, &cell);
    }
}

// A text wider or taller than its cell is cut at the cell's edges. A paragraph text's lines stand one under the
// other as in the drawing, from the top of the cell, where a one-line text stands; drawn as one run, its breaks
// would show as boxes on one line.
void GridPainter::paintText(HDC dc, const RECT& cell, const UString& text) {
    const int left = cell.left + scale_.px(kTextInset);
    int top = cell.top + scale_.px(kTextInset);
    if (!hasLineBreak(text)) {
        drawLine(dc, left, top, cell, text);
        return;
    }
    for (const std::u16string_view line : cellLines(text)) {
        if (top >= cell.bottom)
            break;
        drawLine(dc, left, top, cell, line);
        top += lineHeight_;
    }
}

void GridPainter::drawLine(HDC dc, int left, int top, const RECT& cell, std::u16string_view line) {
    if (const std::vector<WORD>* glyphs = glyphs_ ? glyphs_->glyphs(line) : nullptr) {
        ExtTextOutW(dc, left, top, ETO_CLIPPED | ETO_GLYPH_INDEX, &cell, reinterpret_cast<LPCWSTR>(glyphs->data()),
                    static_cast<UINT>(glyphs->size()), nullptr);
        return;
    }
    ExtTextOutW(dc, left, top, ETO_CLIPPED, &cell, reinterpret_cast<const wchar_t*>(line.data()),
                static_cast<UINT>(line.size()), nullptr);
}

// A cell with a note (texts of the drawing it hides) gets a small triangle in its upper right corner.
void GridPainter::paintNoteMark(HDC dc, const RECT& cell) {
    const int size = std::min(
        {scale_.px(kNoteMarkSize), static_cast<int>(cell.right - cell.left), static_cast<int>(cell.bottom - cell.top)});
    const POINT triangle[] = {{cell.right, cell.top}, {cell.right - size, cell.top}, {cell.right, cell.top + size}};
    HBRUSH brush = CreateSolidBrush(kNoteMark);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// A cell the update has yet to write gets the tint of its kind laid over it, a failed one a red frame, one it
// will not write a dashed one.
void GridPainter::paintPending(HDC dc, const RECT& cell, PendingState state) {
    const PendingLook look = pendingLook(state);
    if (look.alpha == 0)
        return;
    const COLORREF colour = RGB(look.red, look.green, look.blue);
    if (look.frame) {
        const int w = scale_.px(PendingLook::kFrameWidth);
        const LONG width = cell.right - cell.left;
        const LONG height = cell.bottom - cell.top;
        SetBkColor(dc, colour);
        const RECT edges[] = {{cell.left, cell.top, cell.right, cell.top + w},
                              {cell.left, cell.bottom - w, cell.right, cell.bottom},
                              {cell.left, cell.top, cell.left + w, cell.bottom},
                              {cell.right - w, cell.top, cell.right, cell.bottom}};
        if (width <= 0 || height <= 0)
            return;
        // A dashed frame is its edges cut into dashes three frame widths long with gaps of two.
        const LONG dash = look.dashed ? 3 * w : std::max(width, height);
        const LONG gap = look.dashed ? 2 * w : 0;
        for (const RECT& edge : edges) {
            const bool across = edge.right - edge.left >= edge.bottom - edge.top;
            const LONG from = across ? edge.left : edge.top;
            const LONG to = across ? edge.right : edge.bottom;
            for (LONG start = from; start < to; start += dash + gap) {
                const LONG end = std::min(start + dash, to);
                const RECT piece =
                    across ? RECT{start, edge.top, end, edge.bottom} : RECT{edge.left, start, edge.right, end};
                ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &piece, nullptr, 0, nullptr);
            }
        }
        return;
    }
    // One pixel of the colour, stretched over the cell at the tint's strength.
    if (!tint_) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = 1;
        info.bmiHeader.biHeight = 1;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        tint_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&tintPixel_), nullptr, 0);
        tintDc_ = CreateCompatibleDC(dc);
        oldTintBitmap_ = SelectObject(tintDc_, tint_);
    }
    GdiFlush();
    *tintPixel_ =
        (static_cast<std::uint32_t>(look.red) << 16) | (static_cast<std::uint32_t>(look.green) << 8) | look.blue;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, look.alpha, 0};
    GdiAlphaBlend(dc, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, tintDc_, 0, 0, 1, 1, blend);
}

GridPainter::~GridPainter() {
    if (!tintDc_)
        return;
    SelectObject(tintDc_, oldTintBitmap_);
    DeleteDC(tintDc_);
    DeleteObject(tint_);
}

void GridPainter::paintOver(HDC dc, const CellOverpaint& over, COLORREF text) {
    const PixelRect& f = over.FillRect;
    fill(dc, f.Left, f.Top, f.Right - f.Left, f.Bottom - f.Top, GetSysColor(COLOR_BTNFACE));
    const PixelRect& t = over.TextRect;
    RECT textRect = device(t.Left, t.Top, t.Right - t.Left, t.Bottom - t.Top);
    SetTextColor(dc, text);
    DrawTextW(dc, wide(over.Text), static_cast<int>(over.Text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace qv::win32
