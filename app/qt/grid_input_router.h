#pragma once
// Turns the user's input on the grid widget, already mapped to cells, into calls on the grid model. The widget
// itself only sizes columns and rows and scrolls.
#include "app/qt/grid_geometry.h"

#include <QMouseEvent>

namespace qv::qt {

class GridInputRouter {
public:
    explicit GridInputRouter(StringGrid& grid) : grid_(grid) {}

    // A press of any button; cell is the cell under the pointer, if any.
    void mousePress(const QMouseEvent& event, std::optional<GridCellRef> cell);

private:
    StringGrid& grid_;
};

} // namespace qv::qt
