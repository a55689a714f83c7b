#pragma once
// Turns the user's input on the grid widget and its cell editor into calls on the grid model's entry points,
// each through the form's dispatcher so that a failing handler ends in the error report.
#include "grid/grid_geometry.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace qv::qt {

class GridInputRouter {
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;

    GridInputRouter(StringGrid& grid, Dispatch dispatch) : grid_(grid), dispatch_(std::move(dispatch)) {}

    // cell is the cell under the pointer, if any.
    void mousePress(const QMouseEvent& event, std::optional<GridCellRef> cell);
    void mouseMove(const QMouseEvent& event, std::optional<GridCellRef> cell);
    void mouseRelease(const QMouseEvent& event, std::optional<GridCellRef> cell);
    void doubleClick();
    void compositionStarted();

    // A key pressed on the grid itself: navigation first, then the character it types. False when the key
    // types text of more than one unit (a character outside the basic plane), which the caller types unit by
    // unit with type().
    bool keyPress(const QKeyEvent& event);
    // One typed unit through the grid's key-press handling; returns what an open editor should insert, 0 for
    // nothing.
    char16_t type(char16_t unit) { return typed(unit, {}); }
    // A key pressed in the open cell editor. Returns the text the editor should insert itself (empty when the
    // grid consumed the key), or nothing when the editor should handle the key as it would alone.
    std::optional<QString> editorKeyPress(const QKeyEvent& event);
    void keyRelease(const QKeyEvent& event);

    // The user changed the editor's text; false when the grid refused the change.
    bool editorTextChanged(const QString& text);
    void undoEditor();

private:
    bool navigate(const QKeyEvent& event);
    // The character the grid leaves of the typed one; 0 when it consumed it.
    char16_t typed(char16_t key, ShiftState shift);

    StringGrid& grid_;
    Dispatch dispatch_;
};

} // namespace qv::qt
