#include "ui/qt/grid_painter.h"

#include "grid/cell_lines.h"
#include "ui/qt/qt_text.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace qv::qt {

namespace {
// Texts start this far inside the cell, as the classic grid draws them.
constexpr int kTextInset = 2;
constexpr int kNoteMarkSize = 6;

bool inside(const GridRect& r, int col, int row) {
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}

// The spans come in the order of their indexes: the fixed ones, then the scrolled ones from the first on.
bool inView(const std::vector<CellSpan>& spans, int index) {
    const auto it =
        std::lower_bound(spans.begin(), spans.end(), index, [](const CellSpan& s, int i) { return s.index < i; });
    return it != spans.end() && it->index == index;
}
} // namespace

GridPainter::GridPainter(StringGrid& grid, const GridGeometry& geometry, const QPalette& palette, bool focused,
                         CellPictureCache& pictures, PreparedTextCache& texts)
    : grid_(grid), geometry_(geometry), palette_(palette), focused_(focused), pictures_(pictures), texts_(texts),
      selection_(grid.Selection()) {}

void GridPainter::paint(QPainter& painter, const QRegion& area) {
    const auto& columns = geometry_.columns();
    const auto& rows = geometry_.rows();
    const QRect cells = columns.empty() || rows.empty()
                            ? QRect()
                            : QRect(0, 0, columns.back().end() + kGridLineWidth, rows.back().end() + kGridLineWidth);
    // A cell copied from its picture brings its lines along, and one painted directly can paint its own; where
    // most cells are painted directly (a page of new texts, a sparse table), one base fill and the long lines
    // cost less than a fill or two in every cell. Past the last column and row is the base colour.
    longLines_ = !pictures_.mostlyCopied();
    for (const QRect& r : longLines_ ? area : area.subtracted(cells))
        painter.fillRect(r, palette_.color(QPalette::Base));
    if (cells.isEmpty())
        return;
    if (longLines_)
        paintLongLines(painter);
    painter.setPen(palette_.color(QPalette::Text));
    ascent_ = painter.fontMetrics().ascent();
    lineSpacing_ = painter.fontMetrics().lineSpacing();
    pictures_.beginFrame(painter);
    texts_.usePainter(painter);
    // A cell may paint a little past its own area (a handler's fill reaches over the grid lines and into the
    // cell on the left), so it is painted again wherever its neighbours are.
    const auto reach = [](const std::vector<CellSpan>& spans, std::size_t i) {
        const int from = spans[i > 0 ? i - 1 : i].start;
        return std::pair(from, spans[i + 1 < spans.size() ? i + 1 : i].end() + kGridLineWidth - from);
    };
    std::size_t painted = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [top, height] = reach(rows, r);
        if (!area.intersects(QRect(0, top, cells.width(), height)))
            continue;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto [left, width] = reach(columns, c);
            if (area.intersects(QRect(left, top, width, height))) {
                paintCell(painter, columns[c], rows[r]);
                ++painted;
            }
        }
    }
    pictures_.endFrame(painted, columns.size() * rows.size(),
                       [&](int col, int row) { return inView(columns, col) && inView(rows, row); });
    paintRegions(painter, area);
}

// A merged field is painted over its lattice cells as one cell, the lines between them covered: the look of its
// top-left cell with the text, note, pending state and handler's painting of the cell that holds its text.
void GridPainter::paintRegions(QPainter& painter, const QRegion& area) {
    const QRect scrolled(geometry_.fixedWidth(), geometry_.fixedHeight(), painter.device()->width(),
                         painter.device()->height());
    for (const MergedRegion& region : grid_.mergedRegions()) {
        const GridRect& cells = region.cells;
        if (!grid_.regionAt(cells.Left, cells.Top))
            continue;
        const auto box = geometry_.blockRect(grid_, cells);
        if (!box)
            continue;
        const QRect cell(box->Left, box->Top, box->Right - box->Left, box->Bottom - box->Top);
        if (cell.isEmpty() || !area.intersects(cell))
            continue;
        const bool current = cells.Left == grid_.Col() && cells.Top == grid_.Row();
        const bool selected = inside(selection_, cells.Left, cells.Top);
        const bool highlighted = selected && !(current && focused_);
        const QColor& fill = palette_.color(highlighted ? QPalette::Highlight : QPalette::Base);
        const QColor& pen = palette_.color(highlighted ? QPalette::HighlightedText : QPalette::Text);

        painter.save();
        painter.setClipRect(cell.intersected(scrolled));
        painter.fillRect(cell, fill);
        painter.setPen(pen);
        drawLines(painter, cell, grid_.shownText(cells.Left, cells.Top), nullptr);
        if (!grid_.cellNote(region.textCol, region.textRow).empty())
            paintNoteMark(painter, cell);
        const DrawState state{selected, current && focused_, false};
        const PendingState pending = grid_.cellPending(region.textCol, region.textRow).state;
        if (const auto over = grid_.drawCell(region.textCol, region.textRow, *box, state)) {
            paintOver(painter, *over, pen);
        } else if (current && focused_) {
            painter.setPen(QPen(palette_.color(QPalette::Text), 1, Qt::DotLine));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        paintPending(painter, cell, pending);
        painter.restore();
    }
}

void GridPainter::paintCell(QPainter& painter, const CellSpan& col, const CellSpan& row) {
    const QRect cell(col.start, row.start, col.size, row.size);
    const bool fixed = col.index < grid_.FixedCols() || row.index < grid_.FixedRows();
    if (cell.isEmpty()) {
        if (!longLines_)
            paintBackground(painter, cell, fixed, QColor(), true); // only its lines show
        return;
    }
    const bool current = col.index == grid_.Col() && row.index == grid_.Row();
    const bool highlighted = !fixed && inside(selection_, col.index, row.index) && !(current && focused_);

    paintContent(painter, col, row, cell, fixed, highlighted);

    if (!fixed && !grid_.cellNote(col.index, row.index).empty())
        paintNoteMark(painter, cell);

    const DrawState state{inside(selection_, col.index, row.index), current && focused_, fixed};
    const PixelRect rect{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
    const PendingState pending = grid_.cellPending(col.index, row.index).state;
    if (const auto over = grid_.drawCell(col.index, row.index, rect, state)) {
        paintOver(painter, *over,
                  highlighted ? palette_.color(QPalette::HighlightedText) : palette_.color(QPalette::Text));
        paintPending(painter, cell, pending);
        return;
    }
    paintPending(painter, cell, pending);

    if (current && focused_ && !fixed) {
        const QPen text = painter.pen();
        painter.setPen(QPen(palette_.color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(text);
    }
}

void GridPainter::paintContent(QPainter& painter, const CellSpan& col, const CellSpan& row, const QRect& cell,
                               bool fixed, bool highlighted) {
    const UString& text = grid_.cell(col.index, row.index);
    const QColor& fill =
        fixed ? GridColors::kFixed : palette_.color(highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor& pen = palette_.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    if (!text.empty()) {
        // The picture takes the cell's lines along: copying them costs next to nothing, drawing a line down
        // the whole viewport costs a call a pixel row.
        const QRect withLines = cell.adjusted(0, 0, kGridLineWidth, kGridLineWidth);
        const CellLook look{text, withLines.size(), fixed, fill.rgba(), pen.rgba()};
        const QImage* picture =
            pictures_.picture(col.index, row.index, look, withLines, [&](QPainter& p, const QRect&) {
                paintBackground(p, cell, fixed, fill, true);
                p.setPen(pen);
                paintText(p, cell, text);
            });
        if (picture) {
            painter.drawImage(cell.topLeft(), *picture);
            return;
        }
    }
    if (!longLines_)
        paintBackground(painter, cell, fixed, fill, true);
    else if (fixed || highlighted)
        paintBackground(painter, cell, fixed, fill, false);
    if (text.empty())
        return;
    if (highlighted) {
        painter.setPen(pen);
        paintText(painter, cell, text);
        painter.setPen(palette_.color(QPalette::Text));
    } else {
        paintText(painter, cell, text);
    }
}

std::optional<CellSnapshot> GridPainter::snapshot(int col, int row) const {
    const UString& text = grid_.cell(col, row);
    if (text.empty())
        return std::nullopt;
    const QRect cell(0, 0, std::max(grid_.colWidth(col), 0), std::max(grid_.rowHeight(row), 0));
    if (cell.isEmpty())
        return std::nullopt;
    // The same look paintCell gives the cell.
    const bool fixed = col < grid_.FixedCols() || row < grid_.FixedRows();
    const bool current = col == grid_.Col() && row == grid_.Row();
    const bool highlighted = !fixed && inside(selection_, col, row) && !(current && focused_);
    const QColor& fill =
        fixed ? GridColors::kFixed : palette_.color(highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor& pen = palette_.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    return CellSnapshot{text, cell.adjusted(0, 0, kGridLineWidth, kGridLineWidth).size(), fixed, fill.rgba(),
                        pen.rgba()};
}

bool GridPainter::paintAhead(int col, int row) {
    const std::optional<CellSnapshot> shot = snapshot(col, row);
    if (!shot)
        return false;
    const QRect cell(QPoint(0, 0), shot->size - QSize(kGridLineWidth, kGridLineWidth));
    return pictures_.paintAhead(col, row, shot->asLook(), [&](QPainter& p, const QRect&) {
        ascent_ = p.fontMetrics().ascent();
        lineSpacing_ = p.fontMetrics().lineSpacing();
        paintBackground(p, cell, shot->fixed, QColor::fromRgba(shot->background), true);
        p.setPen(QColor::fromRgba(shot->pen));
        paintText(p, cell, shot->text);
    });
}

void GridPainter::paintSnapshot(QPainter& painter, const CellSnapshot& shot) {
    const QRect cell(QPoint(0, 0), shot.size - QSize(kGridLineWidth, kGridLineWidth));
    paintBackground(painter, cell, shot.fixed, QColor::fromRgba(shot.background), true);
    painter.setPen(QColor::fromRgba(shot.pen));
    painter.setClipRect(cell);
    const QFontMetrics metrics = painter.fontMetrics();
    drawLines(painter, cell, shot.text, nullptr, metrics.ascent(), metrics.lineSpacing());
    painter.setClipping(false);
}

// Down and across the whole grid: dark around and between the fixed cells, light between the others.
void GridPainter::paintLongLines(QPainter& painter) {
    geometry_.forEachLongLine(
        grid_.FixedCols(), grid_.FixedRows(), [&painter](int x, int y, int width, int height, bool fixedLine) {
            painter.fillRect(x, y, width, height, fixedLine ? GridColors::kFixedLine : GridColors::kLine);
        });
}

// The cell's background and, withLines, the grid lines right of it and below it, the corner they share included,
// in the colours the long lines have there. The lines go in as one fill under the background, as a line a pixel
// wide is filled a pixel row at a time.
void GridPainter::paintBackground(QPainter& painter, const QRect& cell, bool fixed, const QColor& fill,
                                  bool withLines) {
    if (withLines)
        painter.fillRect(cell.adjusted(0, 0, kGridLineWidth, kGridLineWidth),
                         fixed ? GridColors::kFixedLine : GridColors::kLine);
    if (cell.isEmpty())
        return;
    painter.fillRect(cell, fill);
    if (!fixed)
        return;
    painter.fillRect(cell.left(), cell.top(), cell.width(), 1, GridColors::kBevelLight);
    painter.fillRect(cell.left(), cell.top(), 1, cell.height(), GridColors::kBevelLight);
    painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, GridColors::kBevelShadow);
    painter.fillRect(cell.right(), cell.top(), 1, cell.height(), GridColors::kBevelShadow);
}

// A text wider or taller than its cell is cut at the cell's edges.
void GridPainter::paintText(QPainter& painter, const QRect& cell, const UString& text) {
    painter.setClipRect(cell);
    drawLines(painter, cell, text, &texts_);
    painter.setClipping(false);
}

// A paragraph text's lines stand one under the other as in the drawing, from the top of the cell, where a
// one-line text stands. A text drawn at a point would run its lines together on one line.
void GridPainter::drawLines(QPainter& painter, const QRect& cell, const UString& text, PreparedTextCache* texts) {
    drawLines(painter, cell, text, texts, ascent_, lineSpacing_);
}

void GridPainter::drawLines(QPainter& painter, const QRect& cell, const UString& text, PreparedTextCache* texts,
                            int ascent, int lineSpacing) {
    QPoint origin(cell.left() + kTextInset, cell.top() + kTextInset + ascent);
    if (!hasLineBreak(text)) {
        if (!texts || !texts->draw(painter, origin, text))
            painter.drawText(origin, toQString(text));
        return;
    }
    for (const std::u16string_view line : cellLines(text)) {
        // A line that starts below the cell shows nothing of itself.
        if (origin.y() - ascent > cell.bottom())
            break;
        const UString one(line);
        if (!texts || !texts->draw(painter, origin, one))
            painter.drawText(origin, toQString(one));
        origin.ry() += lineSpacing;
    }
}

namespace {
QRect toQRect(const PixelRect& r) {
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}
} // namespace

// A cell with a note (texts of the drawing it hides) gets a small triangle in its upper right corner.
void GridPainter::paintNoteMark(QPainter& painter, const QRect& cell) {
    const int size = std::min({kNoteMarkSize, cell.width(), cell.height()});
    const QPoint corner(cell.right() + 1, cell.top());
    const QPoint triangle[] = {corner, corner - QPoint(size, 0), corner + QPoint(0, size)};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(GridColors::kNoteMark);
    painter.drawPolygon(triangle, 3);
    painter.restore();
}

void GridPainter::paintPending(QPainter& painter, const QRect& cell, PendingState state) {
    switch (state) {
    case PendingState::Unchanged:
        return;
    case PendingState::Changed:
        painter.fillRect(cell, GridColors::kChanged);
        return;
    case PendingState::Erased:
        painter.fillRect(cell, GridColors::kErased);
        return;
    case PendingState::Added:
        painter.fillRect(cell, GridColors::kAdded);
        return;
    case PendingState::Failed:
    case PendingState::Refused:
        // A dashed frame for a cell 更新 will not write, a full one for a cell whose write failed.
        painter.save();
        painter.setPen(QPen(GridColors::kFailed, 2, state == PendingState::Refused ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
        painter.restore();
        return;
    }
}

void GridPainter::paintOver(QPainter& painter, const CellOverpaint& over, const QColor& text) {
    painter.fillRect(toQRect(over.FillRect), palette_.color(QPalette::Button));
    const QRect textRect = toQRect(over.TextRect);
    const QPen pen = painter.pen();
    painter.setPen(text);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, toQString(over.Text));
    painter.setPen(pen);
}

} // namespace qv::qt
