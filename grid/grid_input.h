#pragma once
// What the widget layer hands to the grid model with each input event, and what the model hands back for
// painting. Key codes are the Windows virtual-key codes, so that letter keys read the same in either case.
#include "base/ustring.h"

#include <cstdint>

namespace qv {

// Modifier keys held when the event happened, taken from the event itself.
struct ShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

enum class MouseButton { Left, Right, Middle };

namespace vk {
constexpr std::uint16_t Tab = 0x09;
constexpr std::uint16_t Return = 0x0D;
constexpr std::uint16_t Escape = 0x1B;
constexpr std::uint16_t PageUp = 0x21;
constexpr std::uint16_t PageDown = 0x22;
constexpr std::uint16_t End = 0x23;
constexpr std::uint16_t Home = 0x24;
constexpr std::uint16_t Left = 0x25;
constexpr std::uint16_t Up = 0x26;
constexpr std::uint16_t Right = 0x27;
constexpr std::uint16_t Down = 0x28;
constexpr std::uint16_t Delete = 0x2E;
constexpr std::uint16_t F2 = 0x71;
// Letter keys: the code of the upper-case letter.
constexpr std::uint16_t letter(char upper) {
    return static_cast<std::uint16_t>(upper);
}
} // namespace vk

// A rectangle in pixels; Right and Bottom lie just outside it.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct DrawState {
    bool Selected = false;
    bool Focused = false;
    bool Fixed = false;
};

// Painting a handler asks for on top of the grid's own drawing of a cell: fill FillRect with the system
// button-face colour, then draw Text as one vertically centred line from TextRect's left edge, no margin, in the
// font and text colour the grid uses for that cell.
// What the window's update would do with a cell, and why it could not when it failed or will not write it;
// views tint the cell. The reason may also say what the user should know of a cell in another state.
enum class PendingState { Unchanged, Changed, Erased, Added, Failed, Refused };
struct CellPending {
    PendingState state = PendingState::Unchanged;
    UString reason;
};

struct CellOverpaint {
    PixelRect FillRect;
    PixelRect TextRect;
    UString Text;
    friend bool operator==(const CellOverpaint&, const CellOverpaint&) = default;
};

} // namespace qv
