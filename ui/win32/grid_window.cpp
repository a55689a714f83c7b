#include "ui/win32/grid_window.h"

#include "grid/cell_lines.h"
#include "ui/win32/grid_painter.h"
#include "ui/win32/keyboard_state.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>
#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace qv::win32 {

namespace {
constexpr int kEditorId = 1;
constexpr int kWheelRows = 3;
// Looking up texts ahead of need goes on in slices this long, so that a key pressed meanwhile waits no longer.
constexpr double kShapingSliceMs = 3.0;
constexpr UINT kShapeAheadMessage = WM_APP + 1;
constexpr UINT_PTR kShapeAheadTimer = 1;
// Columns either side of the view looked up ahead, for a scroll across.
constexpr int kColumnsAhead = 3;

// Bit 30 of a key message's lParam: the key was already down, so this press is a repeat of a held key.
bool isRepeat(LPARAM lParam) {
    return (lParam & (LPARAM{1} << 30)) != 0;
}

SCROLLINFO scrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

// Off the cells the model takes -1 for the column and the row.
GridCellRef orNone(std::optional<GridCellRef> cell) {
    return cell.value_or(GridCellRef{-1, -1});
}
// Removes the WM_CHAR of a control character waiting for the window, if one is next.
void dropQueuedControlCharacter(HWND window) {
    MSG next{};
    if (PeekMessageW(&next, window, WM_CHAR, WM_CHAR, PM_NOREMOVE) && next.wParam < u' ')
        PeekMessageW(&next, window, WM_CHAR, WM_CHAR, PM_REMOVE);
}

// The rectangles of what waits to be painted, each painted through a buffer of its own size; a region of more
// pieces is painted as the rectangle around it.
std::vector<RECT> paintAreas(HRGN region, int kind, const RECT& bounds, const RECT& client) {
    constexpr DWORD kMostAreas = 6;
    std::vector<RECT> areas;
    if (kind == COMPLEXREGION) {
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<DWORD> data((size + sizeof(DWORD) - 1) / sizeof(DWORD));
        auto* header = reinterpret_cast<RGNDATA*>(data.data());
        if (size > 0 && GetRegionData(region, size, header) != 0 && header->rdh.nCount <= kMostAreas) {
            const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
            areas.assign(rects, rects + header->rdh.nCount);
        }
    }
    if (areas.empty())
        areas.push_back(bounds);
    for (RECT& area : areas)
        IntersectRect(&area, &area, &client);
    std::erase_if(areas, [](const RECT& area) { return IsRectEmpty(&area); });
    return areas;
}

// Redraws the scroll bar where it was and where it is, without the client area.
void redrawBar(HWND window, const SCROLLBARINFO& before, const SCROLLBARINFO& after) {
    for (const SCROLLBARINFO* bar : {&before, &after}) {
        if (IsRectEmpty(&bar->rcScrollBar))
            continue;
        POINT corners[2] = {{bar->rcScrollBar.left, bar->rcScrollBar.top},
                            {bar->rcScrollBar.right, bar->rcScrollBar.bottom}};
        MapWindowPoints(nullptr, window, corners, 2);
        const RECT area{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        RedrawWindow(window, &area, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
}

bool isCtrlTab(LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message && (message->message == WM_KEYDOWN || message->message == WM_CHAR) && message->wParam == VK_TAB &&
           keyboardShiftState().Ctrl;
}
} // namespace

GridWindow::GridWindow(HWND parent, int id, const RECT& designed, StringGrid& grid, Dispatch dispatch,
                       const FontSet& fonts)
    : grid_(grid), dispatch_(std::move(dispatch)), fonts_(&fonts) {
    registerClass(kClassName, CS_DBLCLKS, nullptr);
    create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, 0,
           fonts.scale().px(designed), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    editor_ =
        CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, handle(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorId)), GetModuleHandleW(nullptr), nullptr);
    SetWindowSubclass(editor_, &GridWindow::editorProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    setFonts(fonts);
    createNoteTip();
    modelSubscription_ = grid_.subscribe([this] { modelChanged(); });
    synchroniseScrollBars();
}

GridWindow::~GridWindow() = default;

void GridWindow::createNoteTip() {
    noteTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(handle());
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(noteTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Notes list several texts, one a line.
    SendMessageW(noteTip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void GridWindow::noteTipText(NMTTDISPINFOW& request) {
    // A failed cell's reason comes first, before the texts it hides.
    shownNote_ = pointedCell_ ? grid_.cellTip(pointedCell_->col, pointedCell_->row) : UString();
    request.lpszText = const_cast<wchar_t*>(wide(shownNote_));
}

void GridWindow::setFonts(const FontSet& fonts) {
    fonts_ = &fonts;
    shown_.reset();
    SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.grid()), FALSE);
    SendMessageW(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(fonts.scale().px(2), 0));
    modelChanged();
}

GridGeometry GridWindow::cellGeometry() const {
    RECT client{};
    GetClientRect(handle(), &client);
    const DpiScale scale = fonts_->scale();
    return GridGeometry(grid_, scale.designed(client.right), scale.designed(client.bottom));
}

// A cell of a merged field stands for the whole field: the editor and the menu go over all of it.
std::optional<RECT> GridWindow::cellRect(int col, int row) const {
    const GridGeometry g = cellGeometry();
    if (const MergedRegion* region = grid_.regionAt(col, row)) {
        const auto box = g.blockRect(grid_, region->cells);
        if (!box)
            return std::nullopt;
        return RECT{box->Left, box->Top, box->Right, box->Bottom};
    }
    for (const CellSpan& c : g.columns()) {
        if (c.index != col)
            continue;
        for (const CellSpan& r : g.rows()) {
            if (r.index == row)
                return RECT{c.start, r.start, c.end(), r.end()};
        }
    }
    return std::nullopt;
}

POINT GridWindow::clientToScreen(POINT designed) const {
    const DpiScale scale = fonts_->scale();
    POINT point{scale.px(designed.x), scale.px(designed.y)};
    ClientToScreen(handle(), &point);
    return point;
}

int GridWindow::textWidth(const UString& text) const {
    HDC dc = GetDC(handle());
    HGDIOBJ old = SelectObject(dc, fonts_->grid());
    SIZE size{};
    GetTextExtentPoint32W(dc, wide(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(handle(), dc);
    return fonts_->scale().designed(size.cx);
}

bool GridWindow::focused() const {
    const HWND focus = GetFocus();
    return focus == handle() || (focus && focus == editor_);
}

void GridWindow::modelChanged() {
    if (!handle())
        return;
    synchroniseScrollBars();
    showEditor();
    repaintChanges();
    // Texts may have changed in view as well as around it: the next paint plans the looking up again.
    plannedView_ = {-1, -1, -1, -1};
}

void GridWindow::synchroniseScrollBars() {
    if (synchronising_)
        return;
    synchronising_ = true;
    RECT client{};
    GetClientRect(handle(), &client);
    const DpiScale scale = fonts_->scale();
    const GridGeometry g = cellGeometry();
    struct Bar {
        int kind;
        int first;
        int last;
        int page;
        int position;
    };
    const Bar bars[] = {
        {SB_HORZ, grid_.FixedCols(), GridGeometry::lastLeftCol(grid_, scale.designed(client.right)),
         g.wholeScrolledColumns(), grid_.LeftCol()},
        {SB_VERT, grid_.FixedRows(), GridGeometry::lastTopRow(grid_, scale.designed(client.bottom)),
         g.wholeScrolledRows(), grid_.TopRow()},
    };
    for (const Bar& bar : bars) {
        // A page as long as the range hides the bar, as a table that fits needs none.
        const BarSetting setting{bar.first, bar.last + bar.page - 1, bar.page, bar.position};
        std::optional<BarSetting>& shown = barsShown_[bar.kind == SB_HORZ ? 0 : 1];
        if (shown == setting)
            continue;
        SCROLLINFO info = scrollInfo(SIF_RANGE | SIF_PAGE | SIF_POS);
        info.nMin = setting.min;
        info.nMax = setting.max;
        info.nPage = static_cast<UINT>(setting.page);
        info.nPos = setting.position;
        // Redrawing a bar costs more than painting a scrolled row; over a long table the thumb moves a pixel
        // only every many rows, and the bar is redrawn only when it does.
        const LONG object = bar.kind == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL;
        SCROLLBARINFO before{};
        before.cbSize = sizeof(before);
        const bool known = shown && GetScrollBarInfo(handle(), object, &before);
        SetScrollInfo(handle(), bar.kind, &info, FALSE);
        SCROLLBARINFO after{};
        after.cbSize = sizeof(after);
        if (!GetScrollBarInfo(handle(), object, &after))
            RedrawWindow(handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        else if (!known || after.xyThumbTop != before.xyThumbTop || after.xyThumbBottom != before.xyThumbBottom ||
                 !EqualRect(&after.rcScrollBar, &before.rcScrollBar) ||
                 std::memcmp(after.rgstate, before.rgstate, sizeof(after.rgstate)) != 0)
            redrawBar(handle(), before, after);
        shown = setting;
    }
    // Showing or hiding a bar changed the client area: the model learns the cells that now fit.
    const GridGeometry fitted = cellGeometry();
    if (grid_.VisibleCols() != fitted.wholeScrolledColumns() || grid_.VisibleRows() != fitted.wholeScrolledRows())
        grid_.setVisibleCells(fitted.wholeScrolledColumns(), fitted.wholeScrolledRows());
    synchronising_ = false;
}

void GridWindow::showEditor() {
    const std::optional<RECT> cell = grid_.EditorMode() ? cellRect(grid_.Col(), grid_.Row()) : std::nullopt;
    if (!cell) {
        const bool hadFocus = GetFocus() == editor_;
        ShowWindow(editor_, SW_HIDE);
        if (hadFocus)
            SetFocus(handle());
        return;
    }
    const RECT r = fonts_->scale().px(*cell);
    MoveWindow(editor_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    const UString& text = grid_.EditorText();
    if (windowText(editor_) != text) {
        settingEditorText_ = true;
        SetWindowTextW(editor_, wide(text));
        settingEditorText_ = false;
        const auto end = static_cast<WPARAM>(text.size());
        SendMessageW(editor_, EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    if (!IsWindowVisible(editor_)) {
        const bool hadFocus = GetFocus() == handle();
        ShowWindow(editor_, SW_SHOW);
        if (hadFocus)
            SetFocus(editor_);
    }
}

void GridWindow::editorTextEdited() {
    if (settingEditorText_)
        return;
    const UString text = windowText(editor_);
    bool accepted = false;
    dispatch_([&] { accepted = grid_.editorTextChanged(text); });
    // A refused change is taken back at once: the grid still holds what the editor showed before.
    if (!accepted && IsWindowVisible(editor_)) {
        settingEditorText_ = true;
        SetWindowTextW(editor_, wide(grid_.EditorText()));
        settingEditorText_ = false;
    }
}

void GridWindow::paint() {
    // BeginPaint takes the region that waits to be painted; its pieces are read first.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetUpdateRgn(handle(), update, FALSE);
    PAINTSTRUCT ps;
    HDC target = BeginPaint(handle(), &ps);
    if (grid_.updating()) {
        // While the model holds back its repaints, the last picture stays on screen; what was to be painted
        // is not, so the picture is no longer one that a scroll could move.
        shown_.reset();
    } else {
        RECT client{};
        GetClientRect(handle(), &client);
        const GridGeometry g = cellGeometry();
        for (const RECT& area : paintAreas(update, kind, ps.rcPaint, client))
            paintArea(target, client, g, area);
        planShapingAhead();
    }
    EndPaint(handle(), &ps);
    DeleteObject(update);
}

void GridWindow::paintArea(HDC target, const RECT& client, const GridGeometry& geometry, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC buffer = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
    HGDIOBJ oldFont = SelectObject(buffer, fonts_->grid());
    // The buffer stands where the area is in the client, patterns included.
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    SetBrushOrgEx(buffer, -area.left, -area.top, nullptr);
    GridPainter(grid_, geometry, fonts_->scale(), focused(), glyphCacheOn_ ? &glyphs_ : nullptr)
        .paint(buffer, client, area);
    BitBlt(target, area.left, area.top, width, height, buffer, area.left, area.top, SRCCOPY);
    SelectObject(buffer, oldFont);
    SelectObject(buffer, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(buffer);
}

void GridWindow::setScrollBlitEnabled(bool on) {
    scrollBlitOn_ = on;
    shown_.reset();
    InvalidateRect(handle(), nullptr, FALSE);
}

void GridWindow::repaintChanges() {
    RECT client{};
    GetClientRect(handle(), &client);
    Shown now{cellGeometry(), grid_.Selection(), GridCellRef{grid_.Col(), grid_.Row()},
              client,         grid_.lookStamp(), IsWindowVisible(editor_) != FALSE};
    // Only a scroll, a move of the cursor or a new selection leaves the rest of the picture as it is. The open
    // editor is a window over the cells that a move of their pixels would leave behind.
    const bool moveOnly = scrollBlitOn_ && shown_ && shown_->look == now.look && EqualRect(&shown_->client, &client) &&
                          !shown_->editor && !now.editor;
    if (!moveOnly || !moveContents(shown_->geometry, now.geometry, client)) {
        InvalidateRect(handle(), nullptr, FALSE);
    } else if (shown_->selection != now.selection || shown_->cursor != now.cursor) {
        repaintCells(now.geometry, shown_->selection, client);
        repaintCells(now.geometry, now.selection, client);
    }
    shown_ = std::move(now);
}

// A scroll leaves every cell as it was: the cells still in view move with the scrolled part of the client, the
// fixed ones stay, and only what comes into view is painted. Along the rows the fixed columns move with their
// rows, and along the columns the fixed rows with their columns, so the moved part is the client but for the
// fixed strip across the direction of the scroll.
bool GridWindow::moveContents(const GridGeometry& before, const GridGeometry& after, const RECT& client) {
    const auto dx = ScrolledShift(before.columns(), after.columns(), grid_.FixedCols());
    const auto dy = ScrolledShift(before.rows(), after.rows(), grid_.FixedRows());
    if (!dx || !dy || (*dx != 0 && *dy != 0))
        return false;
    if (*dx == 0 && *dy == 0)
        return true;
    const bool down = *dy != 0;
    const int shift = down ? *dy : *dx;
    const DpiScale scale = fonts_->scale();
    // Scaled by a fraction, a shift keeps every edge where the whole paint puts it only when it comes to whole
    // device pixels.
    if (shift * scale.dpi() % DpiScale::kDesignDpi != 0)
        return false;
    const int moveBy = shift * scale.dpi() / DpiScale::kDesignDpi;
    const int edge = down ? after.fixedHeight() : after.fixedWidth();
    RECT moved = client;
    (down ? moved.top : moved.left) = scale.px(edge);
    // A scroll by about a page keeps too little on screen to be worth moving: the bands to paint again come to
    // the whole view, in more pieces.
    const LONG length = down ? moved.bottom - moved.top : moved.right - moved.left;
    if (length - std::abs(moveBy) < length / 4)
        return false;

    // The system moves what already waits to be painted along with the pixels.
    ScrollWindowEx(handle(), down ? 0 : moveBy, down ? moveBy : 0, &moved, &moved, nullptr, nullptr, SW_INVALIDATE);

    // What came into view, and the cells either side of the fixed edge, where new neighbours meet.
    const auto& spans = down ? after.rows() : after.columns();
    const LONG end = down ? moved.bottom : moved.right;
    const LONG start = down ? moved.top : moved.left;
    const LONG newFrom = moveBy < 0 ? end + moveBy : start;
    const std::pair<int, int> ranges[] = {
        WithNeighbouringSpans(spans, scale.designed(newFrom) - 1, scale.designed(newFrom + std::abs(moveBy)) + 1),
        WithNeighbouringSpans(spans, edge, edge)};
    for (const auto& [from, to] : ranges) {
        const RECT band = down ? RECT{client.left, scale.px(from), client.right, scale.px(to)}
                               : RECT{scale.px(from), client.top, scale.px(to), client.bottom};
        InvalidateRect(handle(), &band, FALSE);
    }
    return true;
}

void GridWindow::repaintCells(const GridGeometry& geometry, GridRect cells, const RECT& client) {
    // A merged field shows the look of its first cell over all of its own.
    for (const MergedRegion& region : grid_.mergedRegions()) {
        const GridRect& r = region.cells;
        if (r.Left <= cells.Right && r.Right >= cells.Left && r.Top <= cells.Bottom && r.Bottom >= cells.Top)
            cells = {std::min(cells.Left, r.Left), std::min(cells.Top, r.Top), std::max(cells.Right, r.Right),
                     std::max(cells.Bottom, r.Bottom)};
    }
    const auto across = RepaintedExtent(geometry.columns(), cells.Left, cells.Right);
    const auto down = RepaintedExtent(geometry.rows(), cells.Top, cells.Bottom);
    if (!across || !down)
        return;
    const DpiScale scale = fonts_->scale();
    RECT r{scale.px(across->first), scale.px(down->first), scale.px(across->second), scale.px(down->second)};
    IntersectRect(&r, &r, &client);
    if (!IsRectEmpty(&r))
        InvalidateRect(handle(), &r, FALSE);
}

void GridWindow::setGlyphCacheEnabled(bool on) {
    glyphCacheOn_ = on;
    glyphs_.clear();
    ahead_.clear();
    aheadBlock_ = 0;
    plannedView_ = {-1, -1, -1, -1};
    InvalidateRect(handle(), nullptr, FALSE);
}

void GridWindow::planShapingAhead() {
    if (!glyphCacheOn_)
        return;
    const int cols = grid_.VisibleCols() + 1; // the last one in view may show in part
    const int rows = grid_.VisibleRows() + 1;
    const GridRect view{grid_.LeftCol(), grid_.TopRow(), grid_.LeftCol() + cols, grid_.TopRow() + rows};
    if (view.Left == plannedView_.Left && view.Top == plannedView_.Top && view.Right == plannedView_.Right &&
        view.Bottom == plannedView_.Bottom)
        return;
    plannedView_ = view;
    const int colCount = grid_.ColCount();
    const int rowCount = grid_.RowCount();
    const int fixedCols = std::min(grid_.FixedCols(), colCount);
    const int fixedRows = std::min(grid_.FixedRows(), rowCount);
    const int left = std::max(view.Left, fixedCols);
    const int right = std::min(view.Right, colCount);
    ahead_.clear();
    auto add = [&](int colFrom, int colTo, int rowFrom, int rowTo) {
        colFrom = std::max(colFrom, 0);
        rowFrom = std::max(rowFrom, 0);
        colTo = std::min(colTo, colCount);
        rowTo = std::min(rowTo, rowCount);
        if (colFrom < colTo && rowFrom < rowTo)
            ahead_.push_back({colFrom, colTo, rowFrom, rowTo});
    };
    // Rows with the frozen columns beside them, as they will show.
    auto addRows = [&](int rowFrom, int rowTo) {
        rowFrom = std::max(rowFrom, fixedRows);
        add(0, fixedCols, rowFrom, rowTo);
        add(left, right, rowFrom, rowTo);
    };
    add(0, fixedCols, 0, fixedRows);
    add(left, right, 0, fixedRows);
    addRows(view.Top, view.Bottom);
    addRows(view.Bottom, view.Bottom + rows);
    addRows(view.Top - rows, view.Top);
    add(right, right + kColumnsAhead, 0, fixedRows);
    add(right, right + kColumnsAhead, std::max(view.Top - rows, fixedRows), view.Bottom + rows);
    add(left - kColumnsAhead, left, 0, fixedRows);
    add(std::max(left - kColumnsAhead, fixedCols), left, std::max(view.Top - rows, fixedRows), view.Bottom + rows);
    aheadBlock_ = 0;
    if (!ahead_.empty()) {
        aheadCol_ = ahead_[0].colFrom;
        aheadRow_ = ahead_[0].rowFrom;
    }
    if (!ahead_.empty() && !shapingQueued_) {
        shapingQueued_ = true;
        PostMessageW(handle(), kShapeAheadMessage, 0, 0);
    }
}

void GridWindow::shapeAhead() {
    shapingQueued_ = false;
    if (!shapingAhead() || !glyphCacheOn_)
        return;
    // Messages posted come before input; while input waits, a timer takes over, as its messages come after it.
    if (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0) {
        SetTimer(handle(), kShapeAheadTimer, USER_TIMER_MINIMUM, nullptr);
        return;
    }
    KillTimer(handle(), kShapeAheadTimer);
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LONGLONG slice = static_cast<LONGLONG>(kShapingSliceMs * static_cast<double>(frequency.QuadPart) / 1000);
    HDC dc = GetDC(handle());
    HGDIOBJ oldFont = SelectObject(dc, fonts_->grid());
    glyphs_.useFont(dc);
    int looked = 0;
    while (shapingAhead()) {
        const Block& block = ahead_[aheadBlock_];
        const UString& text = grid_.cell(aheadCol_, aheadRow_);
        if (!hasLineBreak(text)) {
            glyphs_.prepare(dc, text);
        } else {
            for (const std::u16string_view line : cellLines(text))
                glyphs_.prepare(dc, line);
        }
        if (++aheadCol_ == block.colTo) {
            aheadCol_ = block.colFrom;
            if (++aheadRow_ == block.rowTo && ++aheadBlock_ < ahead_.size()) {
                aheadCol_ = ahead_[aheadBlock_].colFrom;
                aheadRow_ = ahead_[aheadBlock_].rowFrom;
            }
        }
        // The clock is read every few texts only: reading it costs about what looking one up does.
        if (++looked % 32 == 0) {
            QueryPerformanceCounter(&now);
            if (now.QuadPart - start.QuadPart >= slice)
                break;
        }
    }
    SelectObject(dc, oldFont);
    ReleaseDC(handle(), dc);
    if (shapingAhead()) {
        shapingQueued_ = true;
        PostMessageW(handle(), kShapeAheadMessage, 0, 0);
    }
}

void GridWindow::scroll(bool horizontal, WORD request) {
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO info = scrollInfo(SIF_ALL);
    GetScrollInfo(handle(), bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP:
        --position;
        break;
    case SB_LINEDOWN:
        ++position;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    position = std::clamp(position, info.nMin, std::max(info.nMin, info.nMax - std::max(page, 1) + 1));
    if (horizontal)
        grid_.setLeftCol(position);
    else
        grid_.setTopRow(position);
}

POINT GridWindow::designedPoint(LPARAM lParam) const {
    const DpiScale scale = fonts_->scale();
    return {scale.designed(GET_X_LPARAM(lParam)), scale.designed(GET_Y_LPARAM(lParam))};
}

std::optional<GridWindow::Sizing> GridWindow::sizingAt(POINT point) const {
    const GridGeometry g = cellGeometry();
    if (point.y < g.fixedHeight()) {
        if (const auto col = g.columnBorderNear(point.x, kSizingSlack))
            return Sizing{true, col->index, col->start};
    }
    if (point.x < g.fixedWidth()) {
        if (const auto row = g.rowBorderNear(point.y, kSizingSlack))
            return Sizing{false, row->index, row->start};
    }
    return std::nullopt;
}

void GridWindow::mouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at = designedPoint(lParam);
    const GridCellRef cell = orNone(cellGeometry().cellAt(at.x, at.y));
    const ShiftState shift = mouseShiftState(wParam);
    switch (message) {
    case WM_LBUTTONDBLCLK:
        // The second press of a double click is the double click, unless it sizes a column or row.
        sizing_ = sizingAt(at);
        if (!sizing_)
            dispatch_([&] { grid_.doubleClick(); });
        SetCapture(handle());
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        SetFocus(handle());
        SetCapture(handle());
        if (message == WM_LBUTTONDOWN) {
            sizing_ = sizingAt(at);
            if (sizing_)
                return;
        }
        const MouseButton button = message == WM_LBUTTONDOWN                                    ? MouseButton::Left
                                   : (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) ? MouseButton::Right
                                                                                                : MouseButton::Middle;
        dispatch_([&] { grid_.mouseDown(button, shift, cell.col, cell.row); });
        return;
    }
    default: {
        ReleaseCapture();
        if (sizing_) {
            sizing_.reset();
            return;
        }
        const MouseButton button = message == WM_LBUTTONUP   ? MouseButton::Left
                                   : message == WM_RBUTTONUP ? MouseButton::Right
                                                             : MouseButton::Middle;
        dispatch_([&] { grid_.mouseUp(button, shift, cell.col, cell.row); });
        return;
    }
    }
}

void GridWindow::mouseMoved(WPARAM wParam, LPARAM lParam) {
    const POINT at = designedPoint(lParam);
    if (sizing_) {
        if (sizing_->column)
            grid_.setColWidth(sizing_->index, std::max<int>(at.x - sizing_->start, 0));
        else
            grid_.setRowHeight(sizing_->index, std::max<int>(at.y - sizing_->start, 0));
        return;
    }
    const std::optional<GridCellRef> pointed = cellGeometry().cellAt(at.x, at.y);
    if (pointed != pointedCell_) {
        pointedCell_ = pointed;
        // The tip shown belongs to the cell left behind; the next one asks for the new cell's note.
        SendMessageW(noteTip_, TTM_POP, 0, 0);
    }
    const GridCellRef cell = orNone(pointed);
    const ShiftState shift = mouseShiftState(wParam);
    dispatch_([&] { grid_.mouseMove(shift, cell.col, cell.row); });
}

LRESULT GridWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case kShapeAheadMessage:
        shapeAhead();
        return 0;
    case WM_TIMER:
        if (wParam != kShapeAheadTimer)
            break;
        KillTimer(handle(), kShapeAheadTimer);
        shapeAhead();
        return 0;
    case WM_SIZE:
        synchroniseScrollBars();
        showEditor();
        InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scroll(message == WM_HSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows;
        SCROLLINFO info = scrollInfo(SIF_RANGE | SIF_PAGE);
        GetScrollInfo(handle(), SB_VERT, &info);
        const int last = std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1);
        grid_.setTopRow(std::clamp(grid_.TopRow() + rows, info.nMin, last));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        mouseButton(message, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        mouseButton(message, wParam, lParam);
        // The default handling raises WM_CONTEXTMENU, which the parent answers with the grid's menu.
        return DefWindowProcW(handle(), message, wParam, lParam);
    case WM_MOUSEMOVE:
        mouseMoved(wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(handle(), &at);
            const DpiScale scale = fonts_->scale();
            if (const auto sizing = sizingAt({scale.designed(at.x), scale.designed(at.y)})) {
                SetCursor(LoadCursorW(nullptr, sizing->column ? IDC_SIZEWE : IDC_SIZENS));
                return TRUE;
            }
        }
        break;
    case WM_KEYDOWN: {
        const ShiftState shift = keyboardShiftState();
        const bool repeated = isRepeat(lParam);
        dispatch_([&] { grid_.keyDown(static_cast<std::uint16_t>(wParam), shift, repeated); });
        return 0;
    }
    case WM_CHAR: {
        const ShiftState shift = keyboardShiftState();
        dispatch_([&] { grid_.keyPress(static_cast<char16_t>(wParam), shift); });
        return 0;
    }
    case WM_IME_STARTCOMPOSITION:
        return startComposition(wParam, lParam);
    case WM_IME_CHAR:
        // A character the input method committed while the grid still had the focus. With the editor open it is
        // the editor's; either way it arrives once, as the WM_CHAR that the system would otherwise make of it.
        if (IsWindowVisible(editor_))
            return SendMessageW(editor_, WM_CHAR, wParam, lParam);
        return handleMessage(WM_CHAR, wParam, lParam);
    case WM_KEYUP: {
        const ShiftState shift = keyboardShiftState();
        dispatch_([&] { grid_.keyUp(static_cast<std::uint16_t>(wParam), shift); });
        return 0;
    }
    case WM_GETDLGCODE:
        return dialogCode(lParam);
    case WM_SETFOCUS:
        // The focus that comes to the grid while its editor is open belongs in the editor.
        if (IsWindowVisible(editor_))
            SetFocus(editor_);
        InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.hwndFrom == noteTip_ && header.code == TTN_GETDISPINFOW) {
            noteTipText(reinterpret_cast<NMTTDISPINFOW&>(header));
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kEditorId && HIWORD(wParam) == EN_CHANGE) {
            editorTextEdited();
            return 0;
        }
        break;
    default:
        break;
    }
    return NativeWindow::handleMessage(message, wParam, lParam);
}

// The first composition on a closed cell opens the editor on the cell and goes on there: the input method shows
// the composition in the cell, at the editor's caret, and commits into the editor.
LRESULT GridWindow::startComposition(WPARAM wParam, LPARAM lParam) {
    if (const std::optional<RECT> cell = cellRect(grid_.Col(), grid_.Row())) {
        if (HIMC context = ImmGetContext(handle())) {
            const RECT r = fonts_->scale().px(*cell);
            COMPOSITIONFORM form{};
            form.dwStyle = CFS_POINT;
            form.ptCurrentPos = {r.left, r.top};
            ImmSetCompositionWindow(context, &form);
            ImmReleaseContext(handle(), context);
        }
    }
    dispatch_([&] { grid_.compositionStarted(); });
    if (!IsWindowVisible(editor_))
        return DefWindowProcW(handle(), WM_IME_STARTCOMPOSITION, wParam, lParam);
    if (GetFocus() != editor_)
        SetFocus(editor_);
    // What is committed replaces the cell's text, as typing on a closed cell does.
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    return SendMessageW(editor_, WM_IME_STARTCOMPOSITION, wParam, lParam);
}

LRESULT GridWindow::dialogCode(LPARAM lParam) const {
    // Tab walks the cells, as in a spreadsheet; Ctrl+Tab, the way out of a control that takes Tab, goes on to the
    // window's next control.
    if (isCtrlTab(lParam))
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

void GridWindow::leaveByTab(bool backwards) {
    const HWND window = GetAncestor(handle(), GA_ROOT);
    if (const HWND next = GetNextDlgTabItem(window, handle(), backwards ? TRUE : FALSE); next && next != handle())
        SetFocus(next);
}

void GridWindow::pasteIntoEditor() {
    if (!OpenClipboard(editor_))
        return;
    UString text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(memory))) {
            text = fromWide({units, wcsnlen(units, GlobalSize(memory) / sizeof(wchar_t))});
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    // A cell holds one line: the paste ends where the copied line does.
    text = text.substr(0, text.find_first_of(u"\r\n"));
    SendMessageW(editor_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(text)));
}

LRESULT CALLBACK GridWindow::editorProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    return reinterpret_cast<GridWindow*>(self)->editorMessage(message, wParam, lParam);
}

LRESULT GridWindow::editorMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr char16_t kCtrlZ = 26;
    switch (message) {
    case WM_KEYDOWN: {
        bool used = false;
        const ShiftState shift = keyboardShiftState();
        // Ctrl+Z in the editor is the editor's undo alone (its WM_CHAR), not the grid's snapshot undo.
        if (shift.Ctrl && wParam == 'Z')
            break;
        // Tab walks the cells; Ctrl+Tab leaves the grid for the window's next control.
        if (wParam == VK_TAB && shift.Ctrl) {
            leaveByTab(shift.Shift);
            return 0;
        }
        const bool repeated = isRepeat(lParam);
        dispatch_([&] { used = grid_.keyDown(static_cast<std::uint16_t>(wParam), shift, repeated); });
        if (!used)
            break;
        // The control character the system made of a Ctrl shortcut the grid took would make the edit cut or
        // paste a second time.
        if (shift.Ctrl)
            dropQueuedControlCharacter(editor_);
        return 0;
    }
    case WM_PASTE:
        pasteIntoEditor();
        return 0;
    case WM_LBUTTONDBLCLK:
        // The editor stands on the current cell: a double click on it is the grid's, as on any other cell.
        dispatch_([&] { grid_.doubleClick(); });
        return 0;
    case WM_CHAR: {
        const auto key = static_cast<char16_t>(wParam);
        // The editor's undo is the grid's: one step that a second request re-applies.
        if (key == kCtrlZ) {
            dispatch_([&] { grid_.undoEditor(); });
            return 0;
        }
        char16_t left = 0;
        const ShiftState shift = keyboardShiftState();
        dispatch_([&] { left = grid_.keyPress(key, shift); });
        if (left == 0 || !IsWindowVisible(editor_))
            return 0;
        // Control characters the handlers leave alone are the edit's own keys (Backspace, Ctrl+C, ...).
        return DefSubclassProc(editor_, message, left, lParam);
    }
    case WM_IME_CHAR:
        // Committed text goes through the grid's key-press handling once, as typed characters do.
        return editorMessage(WM_CHAR, wParam, lParam);
    case WM_KEYUP: {
        const ShiftState shift = keyboardShiftState();
        dispatch_([&] { grid_.keyUp(static_cast<std::uint16_t>(wParam), shift); });
        break;
    }
    case WM_UNDO:
    case EM_UNDO:
        dispatch_([&] { grid_.undoEditor(); });
        return TRUE;
    case WM_GETDLGCODE:
        // Every key, Tab included: the editor itself sends Ctrl+Tab on to the next control.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(handle(), nullptr, FALSE);
        break;
    case WM_MOUSEWHEEL:
        return SendMessageW(handle(), message, wParam, lParam);
    default:
        break;
    }
    return DefSubclassProc(editor_, message, wParam, lParam);
}

} // namespace qv::win32
