/*
 * Passes Qt mouse and key events on to the grid model, each call wrapped in a lambda that
 * dispatch_ runs. The lambdas capture locals by reference and the methods read the results
 * straight afterwards, so the dispatcher has to run them before it returns. A key goes to keyDown
 * first, and only if that leaves it unused does its character go to keyPress. With the cell editor
 * open, what keyPress leaves of the character decides whether the editor inserts text, does
 * nothing or handles the key itself.
 */
#include "ui/qt/grid_input_router.h"

#include "ui/qt/key_input.h"
#include "ui/qt/qt_text.h"

namespace qv::qt {

namespace {

constexpr char16_t kEscape = 27;

// Other buttons give nullopt, on which press and release return before anything is dispatched.
std::optional<MouseButton> buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// Off the cells the model takes -1 for the column and the row.
GridCellRef orNone(std::optional<GridCellRef> cell) {
    return cell.value_or(GridCellRef{-1, -1});
}

} // namespace

void GridInputRouter::mousePress(const QMouseEvent& event, std::optional<GridCellRef> cell) {
    const auto button = buttonOf(event.button());
    if (!button)
        return;
    const GridCellRef at = orNone(cell);
    const ShiftState shift = shiftStateOf(event.modifiers());
    dispatch_([&] { grid_.mouseDown(*button, shift, at.col, at.row); });
}

void GridInputRouter::mouseMove(const QMouseEvent& event, std::optional<GridCellRef> cell) {
    const GridCellRef at = orNone(cell);
    const ShiftState shift = shiftStateOf(event.modifiers());
    dispatch_([&] { grid_.mouseMove(shift, at.col, at.row); });
}

void GridInputRouter::mouseRelease(const QMouseEvent& event, std::optional<GridCellRef> cell) {
    const auto button = buttonOf(event.button());
    if (!button)
        return;
    const GridCellRef at = orNone(cell);
    const ShiftState shift = shiftStateOf(event.modifiers());
    dispatch_([&] { grid_.mouseUp(*button, shift, at.col, at.row); });
}

void GridInputRouter::doubleClick() {
    dispatch_([&] { grid_.doubleClick(); });
}

void GridInputRouter::compositionStarted() {
    dispatch_([&] { grid_.compositionStarted(); });
}

bool GridInputRouter::navigate(const QKeyEvent& event) {
    const std::uint16_t key = virtualKeyOf(event);
    // A key without a virtual code counts as unused, so the callers still try the character it
    // types.
    if (key == 0)
        return false;
    // Stays false if the handler fails before assigning it; the key is then still tried as a
    // character.
    bool used = false;
    const ShiftState shift = shiftStateOf(event.modifiers());
    const bool repeated = event.isAutoRepeat();
    dispatch_([&] { used = grid_.keyDown(key, shift, repeated); });
    return used;
}

char16_t GridInputRouter::typed(char16_t key, ShiftState shift) {
    // Starts as 0, the value for a consumed character, so a handler that fails leaves the editor
    // nothing to insert.
    char16_t left = 0;
    dispatch_([&] { left = grid_.keyPress(key, shift); });
    return left;
}

bool GridInputRouter::keyPress(const QKeyEvent& event) {
    if (navigate(event))
        return true;
    const ShiftState shift = shiftStateOf(event.modifiers());
    if (const char16_t key = typedCharacterOf(event)) {
        typed(key, shift);
        return true;
    }
    // Reached when no single character was typed. A surrogate pair such as U+20BB7 has size 2 and
    // gives false, so the caller types its two units one by one; with Ctrl held, or with shorter
    // text, the key counts as handled.
    return shift.Ctrl || event.text().size() < 2;
}

std::optional<QString> GridInputRouter::editorKeyPress(const QKeyEvent& event) {
    if (navigate(event))
        return QString();
    const ShiftState shift = shiftStateOf(event.modifiers());
    // Alt with a key types nothing here either, though an edit field alone would insert its text.
    if (shift.Alt)
        return QString();
    const char16_t key = typedCharacterOf(event);
    if (key == 0)
        return std::nullopt;
    const char16_t left = typed(key, shift);
    if (left == 0)
        return QString();
    // Escape was the grid's (the undo of the editor); it must not reach the grid a second time.
    if (left == kEscape)
        return QString();
    // Control characters that the handlers leave alone are the editor's own keys (Backspace, Ctrl+C, ...).
    if (left == key && left < u' ')
        return std::nullopt;
    // The handler may have replaced the character: if it turns 'a' into 'A', the editor inserts
    // "A".
    return QString(QChar(left));
}

void GridInputRouter::keyRelease(const QKeyEvent& event) {
    // A held key may send releases between its repeats; only the final one reaches the model as
    // keyUp.
    if (event.isAutoRepeat())
        return;
    const std::uint16_t key = virtualKeyOf(event);
    const ShiftState shift = shiftStateOf(event.modifiers());
    dispatch_([&] { grid_.keyUp(key, shift); });
}

bool GridInputRouter::editorTextChanged(const QString& text) {
    // A handler that fails before assigning this counts as a refusal.
    bool accepted = false;
    const UString value = fromQString(text);
    dispatch_([&] { accepted = grid_.editorTextChanged(value); });
    return accepted;
}

void GridInputRouter::undoEditor() {
    dispatch_([&] { grid_.undoEditor(); });
}

} // namespace qv::qt
