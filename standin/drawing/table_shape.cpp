/*
 * Turns a table into line and paragraph text shapes. Column and row edges are summed in the
 * table's own frame, a map from each cell to the anchor of its merged range decides which grid
 * segments are drawn, and filled cells then get their text. Lines and texts pass through the same
 * placing step, which turns them and moves them to drawing coordinates.
 */
#include "standin/drawing/table_shape.h"

#include <cmath>

namespace qv::standin {

namespace {

// A cell's text without a height of its own is drawn at a share of its row's height, as table styles set it.
constexpr double kTextShareOfRow = 0.4;

} // namespace

std::vector<Shape> tablePieces(const TableShape& table) {
    std::vector<Shape> pieces;
    if (table.rows <= 0 || table.columns <= 0)
        return pieces;
    // The table's own frame: x along its direction from the insertion point, y upwards across it.
    const double length = std::hypot(table.direction[0], table.direction[1]);
    // A direction of zero length falls back to the x axis instead of dividing by zero.
    const double ux = length > 0 ? table.direction[0] / length : 1, uy = length > 0 ? table.direction[1] / length : 0;
    // With direction (0, 2), ux is 0 and uy is 1, so the local point (3, -1) lands at the
    // insertion point plus (1, 3).
    const auto place = [&](double x, double y) {
        return Point{table.insertion[0] + x * ux - y * uy, table.insertion[1] + x * uy + y * ux, table.insertion[2]};
    };
    std::vector<double> xs{0}, ys{0};
    for (double width : table.columnWidths)
        xs.push_back(xs.back() + width);
    // Heights are subtracted because rows run downwards: 10 and 5 give the edges 0, -10, -15.
    // There is one edge more than there are rows.
    for (double height : table.rowHeights)
        ys.push_back(ys.back() - height);
    const auto cellOf = [&](int row, int col) -> const TableCell& { return table.cell(row, col); };
    // Which anchor's range a cell lies in, so that no line is drawn between two cells of one range.
    std::vector<int> anchor(table.cells.size());
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c)
            anchor[static_cast<std::size_t>(r * table.columns + c)] = r * table.columns + c;
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const TableCell& cell = cellOf(r, c);
            if (cell.covered)
                continue;
            // The range is clipped at the table's edge, so a merge count that is too large cannot
            // index past anchor.
            for (int rr = r; rr < std::min(table.rows, r + cell.mergeRows); ++rr)
                for (int cc = c; cc < std::min(table.columns, c + cell.mergeColumns); ++cc)
                    anchor[static_cast<std::size_t>(rr * table.columns + cc)] = r * table.columns + c;
        }
    const auto same = [&](int r1, int c1, int r2, int c2) {
        return anchor[static_cast<std::size_t>(r1 * table.columns + c1)] ==
               anchor[static_cast<std::size_t>(r2 * table.columns + c2)];
    };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        pieces.emplace_back(LineShape{place(x1, y1), place(x2, y2)});
    };
    // Edges are drawn cell by cell, so a merged range interrupts a line only across its own
    // columns. The outer edges come first in the test, as same would otherwise look up a row
    // outside the table.
    for (int r = 0; r <= table.rows; ++r)
        for (int c = 0; c < table.columns; ++c)
            if (r == 0 || r == table.rows || !same(r - 1, c, r, c))
                line(xs[static_cast<std::size_t>(c)], ys[static_cast<std::size_t>(r)],
                     xs[static_cast<std::size_t>(c) + 1], ys[static_cast<std::size_t>(r)]);
    for (int c = 0; c <= table.columns; ++c)
        for (int r = 0; r < table.rows; ++r)
            if (c == 0 || c == table.columns || !same(r, c - 1, r, c))
                line(xs[static_cast<std::size_t>(c)], ys[static_cast<std::size_t>(r)], xs[static_cast<std::size_t>(c)],
                     ys[static_cast<std::size_t>(r) + 1]);
    const double degrees = std::atan2(uy, ux) * 180 / 3.14159265358979323846;
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const TableCell& cell = cellOf(r, c);
            if (cell.covered || cell.content.empty())
                continue;
            // One past the range's last row, which is also the index of its lower edge: two merged
            // rows from row 0 centre the text between ys[0] and ys[2].
            const int lastRow = std::min(table.rows, r + cell.mergeRows);
            const int lastCol = std::min(table.columns, c + cell.mergeColumns);
            MTextShape text;
            text.attachment = 5;
            text.rotation = degrees;
            // Without its own height a text takes its size from the first row of its range: a row
            // of 10 gives 4.
            text.height =
                cell.textHeight > 0 ? cell.textHeight : kTextShareOfRow * table.rowHeights[static_cast<std::size_t>(r)];
            text.content = cell.content;
            text.insertion = place((xs[static_cast<std::size_t>(c)] + xs[static_cast<std::size_t>(lastCol)]) / 2,
                                   (ys[static_cast<std::size_t>(r)] + ys[static_cast<std::size_t>(lastRow)]) / 2);
            pieces.emplace_back(std::move(text));
        }
    return pieces;
}

} // namespace qv::standin
