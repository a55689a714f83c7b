/*
 * Paints the visible part of the grid cell by cell, over the row and column spans that the
 * geometry supplies. Each cell is built up in layers, from fill through lines, bevel and text to
 * the focus frame, so a later layer covers an earlier one.
 */
#include "app/qt/grid_painter.h"

#include "app/qt/qt_text.h"

namespace qv::qt {

namespace {
// Texts start this far inside the cell, as the classic grid draws them.
constexpr int kTextInset = 2;

// All four bounds are inclusive: Left 2 and Right 2 cover one column.
bool inside(const GridRect& r, int col, int row) {
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}
} // namespace

GridPainter::GridPainter(const StringGrid& grid, const GridGeometry& geometry, const QPalette& palette, bool focused)
    : grid_(grid), geometry_(geometry), palette_(palette), focused_(focused) {}

void GridPainter::paint(QPainter& painter, const QRect& viewport) const {
    // Whatever the cells leave uncovered keeps this colour.
    painter.fillRect(viewport, palette_.color(QPalette::Base));
    for (const CellSpan& row : geometry_.rows()) {
        for (const CellSpan& col : geometry_.columns())
            paintCell(painter, col, row);
    }
}

void GridPainter::paintCell(QPainter& painter, const CellSpan& col, const CellSpan& row) const {
    const QRect cell(col.start, row.start, col.size, row.size);
    const bool fixed = col.index < grid_.FixedCols() || row.index < grid_.FixedRows();
    const bool current = col.index == grid_.Col() && row.index == grid_.Row();
    // While the grid has focus, the current cell stays out of the highlight and gets the dotted
    // frame instead; without focus it is highlighted like the rest of the selection.
    const bool highlighted = !fixed && inside(grid_.Selection(), col.index, row.index) && !(current && focused_);

    QColor fill = palette_.color(QPalette::Base);
    QColor text = palette_.color(QPalette::Text);
    if (fixed) {
        fill = GridColors::kFixed;
    } else if (highlighted) {
        fill = palette_.color(QPalette::Highlight);
        text = palette_.color(QPalette::HighlightedText);
    }
    painter.fillRect(cell, fill);

    const QColor line = fixed ? GridColors::kFixedLine : GridColors::kLine;
    // QRect::right() is left + width - 1, so a cell at 10 with width 50 has its line at 60, just
    // outside it. The extra height fills the corner where both lines meet.
    painter.fillRect(cell.right() + 1, cell.top(), kGridLineWidth, cell.height() + kGridLineWidth, line);
    painter.fillRect(cell.left(), cell.bottom() + 1, cell.width(), kGridLineWidth, line);

    // At a size of 1 the light and shadow edges would fall on the same pixels.
    if (fixed && cell.width() > 1 && cell.height() > 1) {
        painter.fillRect(cell.left(), cell.top(), cell.width(), 1, GridColors::kBevelLight);
        painter.fillRect(cell.left(), cell.top(), 1, cell.height(), GridColors::kBevelLight);
        painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, GridColors::kBevelShadow);
        painter.fillRect(cell.right(), cell.top(), 1, cell.height(), GridColors::kBevelShadow);
    }

    const UString& content = grid_.cell(col.index, row.index);
    if (!content.empty()) {
        painter.setPen(text);
        painter.drawText(cell.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         toQString(content));
    }

    if (current && focused_ && !fixed) {
        QPen pen(palette_.color(QPalette::Text), 1, Qt::DotLine);
        painter.setPen(pen);
        // A one-pixel pen draws a rectangle one pixel larger than its size, so it is shrunk to
        // stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

} // namespace qv::qt
