#include "writeback/text_fit.h"

#include <algorithm>

namespace qv {

namespace {

// How far inside the cell a moved text stays from the edge it crossed: a quarter of its height, less where the
// cell leaves less room on both sides.
double clearance(double room, double height) {
    return std::min(room / 2, height / 4);
}

// The move along one axis from [low, high] into [first, last]; false when it is longer than the cell.
bool shiftAlong(double low, double high, double first, double last, double height, double& shift) {
    const double room = (last - first) - (high - low);
    if (room <= 0)
        return false;
    if (low < first)
        shift = first + clearance(room, height) - low;
    else if (high > last)
        shift = last - clearance(room, height) - high;
    return true;
}

} // namespace

Extent CellExtent(const DrawingData& data, int col, int row) {
    const auto c = static_cast<std::size_t>(col);
    const auto r = static_cast<std::size_t>(row);
    return {data.ColEdges[c - 1], data.RowEdges[r], data.ColEdges[c], data.RowEdges[r - 1]};
}

unsigned CrossedEdges(const Extent& text, const Extent& cell) {
    unsigned edges = 0;
    if (text.minX < cell.minX)
        edges |= kLeftEdge;
    if (text.maxX > cell.maxX)
        edges |= kRightEdge;
    if (text.minY < cell.minY)
        edges |= kBottomEdge;
    if (text.maxY > cell.maxY)
        edges |= kTopEdge;
    return edges;
}

FitShift ShiftIntoCell(const Extent& text, const Extent& cell) {
    FitShift result;
    const double height = text.maxY - text.minY;
    result.fitsAcross = shiftAlong(text.minX, text.maxX, cell.minX, cell.maxX, height, result.shift[0]);
    result.fitsUp = shiftAlong(text.minY, text.maxY, cell.minY, cell.maxY, height, result.shift[1]);
    return result;
}

} // namespace qv
