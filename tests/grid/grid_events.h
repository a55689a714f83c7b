#pragma once
// A 4 x 3 grid (one fixed row and column) that writes every notification it raises as a line, so that tests
// can compare the order of events.
#include "grid/string_grid.h"

#include <string>
#include <vector>

namespace qv::testing {

inline std::string cellName(int col, int row) {
    return std::to_string(col) + "," + std::to_string(row);
}

struct RecordingGrid {
    StringGrid grid{4, 3};
    std::vector<std::string> events;

    RecordingGrid() {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setCell(c, r, fromUtf8(cellName(c, r)));
        grid.onSelectCell = [this](int c, int r, bool&) { events.push_back("select " + cellName(c, r)); };
        grid.onClick = [this] { events.push_back("click " + cellName(grid.Col(), grid.Row())); };
        grid.onGetEditText = [this](int c, int r, UString& text) {
            events.push_back("get " + cellName(c, r) + " " + toUtf8(text));
        };
        grid.onSetEditText = [this](int c, int r, const UString& text) {
            const GridRect s = grid.Selection();
            events.push_back("set " + cellName(c, r) + " " + toUtf8(text) + " [" + cellName(s.Left, s.Top) + "-" +
                             cellName(s.Right, s.Bottom) + "]");
        };
        grid.onMouseDown = [this](MouseButton, ShiftState, int c, int r) {
            events.push_back("down " + cellName(c, r));
        };
        grid.onFixedCellClick = [this](int c, int r) { events.push_back("fixed " + cellName(c, r)); };
    }
};

} // namespace qv::testing
