#include "grid/enter_navigation.h"

#include "grid/string_grid.h"

#include <optional>

namespace qv {

namespace {

CursorStep col(int value) {
    return {CursorStep::Axis::Col, value};
}
CursorStep row(int value) {
    return {CursorStep::Axis::Row, value};
}

struct Bounds {
    int firstCol, firstRow, lastCol, lastRow;
    explicit Bounds(const StringGrid& g)
        : firstCol(g.FixedCols()), firstRow(g.FixedRows()), lastCol(g.ColCount() - 1), lastRow(g.RowCount() - 1) {}
};

std::vector<CursorStep> plainForwardSteps(const StringGrid& grid, EnterDirection direction, int c, int r) {
    const Bounds b(grid);
    switch (direction) {
    case EnterDirection::Right:
        if (c < b.lastCol)
            return {col(c + 1)};
        if (r < b.lastRow)
            return {row(r + 1), col(b.firstCol)};
        return {row(b.firstRow), col(b.firstCol)};
    case EnterDirection::Down:
        if (r < b.lastRow)
            return {row(r + 1)};
        if (c < b.lastCol)
            return {row(b.firstRow), col(c + 1)};
        return {row(b.firstRow), col(b.firstCol)};
    case EnterDirection::None:
        break;
    }
    return {};
}

std::vector<CursorStep> plainBackwardSteps(const StringGrid& grid, EnterDirection direction, int c, int r) {
    const Bounds b(grid);
    switch (direction) {
    case EnterDirection::Right:
        if (c > b.firstCol)
            return {col(c - 1)};
        if (r > b.firstRow)
            return {row(r - 1), col(b.lastCol)};
        return {row(b.lastRow), col(b.lastCol)};
    case EnterDirection::Down:
        if (r > b.firstRow)
            return {row(r - 1)};
        if (c > b.firstCol)
            return {col(c - 1), row(b.lastRow)};
        return {row(b.lastRow), col(b.lastCol)};
    case EnterDirection::None:
        break;
    }
    return {};
}

// Where the steps from (c, r) end.
void follow(const std::vector<CursorStep>& steps, int& c, int& r) {
    for (const CursorStep& step : steps)
        (step.axis == CursorStep::Axis::Col ? c : r) = step.value;
}

using PlainSteps = std::vector<CursorStep> (*)(const StringGrid&, EnterDirection, int, int);

// The walk passes the cells of a field but its top-left one, so that each field is visited once and a field in
// the last rows or columns cannot hold the cursor: from its top-left cell the next lattice cell lies in the field
// again. A move that passed cells goes there in a column and a row assignment.
std::vector<CursorStep> walkSteps(const StringGrid& grid, EnterDirection direction, PlainSteps plain) {
    std::vector<CursorStep> steps = plain(grid, direction, grid.Col(), grid.Row());
    int c = grid.Col();
    int r = grid.Row();
    follow(steps, c, r);
    if (grid.isCursorCell(c, r))
        return steps;
    for (long left = static_cast<long>(grid.ColCount()) * grid.RowCount(); left > 0 && !grid.isCursorCell(c, r); --left)
        follow(plain(grid, direction, c, r), c, r);
    if (r == grid.Row())
        return {col(c)};
    if (c == grid.Col())
        return {row(r)};
    return {row(r), col(c)};
}

} // namespace

std::vector<CursorStep> EnterForwardSteps(const StringGrid& grid, EnterDirection direction) {
    return walkSteps(grid, direction, plainForwardSteps);
}

std::vector<CursorStep> EnterBackwardSteps(const StringGrid& grid, EnterDirection direction) {
    return walkSteps(grid, direction, plainBackwardSteps);
}

void ApplyCursorSteps(StringGrid& grid, const std::vector<CursorStep>& steps) {
    std::optional<int> col;
    std::optional<int> row;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        (steps[i].axis == CursorStep::Axis::Col ? col : row) = steps[i].value;
        const int c = col.value_or(grid.Col());
        const int r = row.value_or(grid.Row());
        // A step onto a field's inner cell would stop on the field's top-left cell and send the next step from
        // there: that step and the next are taken as one move.
        if (i + 1 < steps.size() && !grid.isCursorCell(c, r))
            continue;
        if (col && row)
            grid.moveCursorTo(c, r);
        else if (col)
            grid.setCol(c);
        else
            grid.setRow(r);
        col.reset();
        row.reset();
    }
}

} // namespace qv
