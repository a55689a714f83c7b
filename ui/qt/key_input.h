#pragma once
// What a Qt key event means to the grid model: the Windows virtual-key code of the key, the modifier keys held
// (read from the event itself), and the character the key types, as Windows would hand it to a key-press
// handler (13 for Enter, 10 for Ctrl+Enter, control codes for Ctrl+letter).
#include "grid/grid_input.h"

#include <QKeyEvent>

namespace qv::qt {

ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers);
// 0 for a key without a virtual-key code the grid knows.
std::uint16_t virtualKeyOf(const QKeyEvent& event);
// 0 when the key types nothing: with Alt held, and for keys whose text is a control character (Delete).
char16_t typedCharacterOf(const QKeyEvent& event);
// Shift+F10 and the menu key, which open a control's menu from the keyboard.
bool isMenuKey(const QKeyEvent& event);
// Ctrl+Tab and Ctrl+Shift+Tab, which take the focus out of the grid, where Tab walks the cells; forward for
// Ctrl+Tab.
bool isLeaveKey(const QKeyEvent& event);
bool isForwardLeaveKey(const QKeyEvent& event);

} // namespace qv::qt
