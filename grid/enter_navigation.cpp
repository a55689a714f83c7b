#include "grid/enter_navigation.h"

#include "grid/string_grid.h"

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

} // namespace

std::vector<CursorStep> EnterForwardSteps(const StringGrid& grid, EnterDirection direction) {
    const Bounds b(grid);
    const int c = grid.Col();
    const int r = grid.Row();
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

std::vector<CursorStep> EnterBackwardSteps(const StringGrid& grid, EnterDirection direction) {
    const Bounds b(grid);
    const int c = grid.Col();
    const int r = grid.Row();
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

void ApplyCursorSteps(StringGrid& grid, const std::vector<CursorStep>& steps) {
    for (const CursorStep& step : steps) {
        if (step.axis == CursorStep::Axis::Col)
            grid.setCol(step.value);
        else
            grid.setRow(step.value);
    }
}

} // namespace qv
