/*
 * Makes the data cell under a left press the grid's current cell; presses elsewhere change
 * nothing.
 */
#include "app/qt/grid_input_router.h"

namespace qv::qt {

void GridInputRouter::mousePress(const QMouseEvent& event, std::optional<GridCellRef> cell) {
    if (event.button() != Qt::LeftButton || !cell)
        return;
    if (cell->col < grid_.FixedCols() || cell->row < grid_.FixedRows())
        return;
    grid_.setCol(cell->col);
    grid_.setRow(cell->row);
}

} // namespace qv::qt
