#pragma once
// Where Enter and Shift+Enter take the cursor: across the rows ("Enter:[→]") or down the columns
// ("Enter:[↓]"), wrapping between the last cell and the first non-fixed one. A move is a sequence of single
// column or row assignments, each a cursor move of its own, so a two-step move passes the cell in between.
#include <vector>

namespace qv {

class StringGrid;

enum class EnterDirection { None, Right, Down };

struct CursorStep {
    enum class Axis { Col, Row };
    Axis axis;
    int value;
    friend bool operator==(const CursorStep&, const CursorStep&) = default;
};

std::vector<CursorStep> EnterForwardSteps(const StringGrid& grid, EnterDirection direction);
std::vector<CursorStep> EnterBackwardSteps(const StringGrid& grid, EnterDirection direction);
// Through the grid's current-column and current-row setters.
void ApplyCursorSteps(StringGrid& grid, const std::vector<CursorStep>& steps);

} // namespace qv
