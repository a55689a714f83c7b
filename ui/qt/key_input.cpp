#include "ui/qt/key_input.h"

namespace qv::qt {

namespace {
// Windows virtual-key codes the grid has no name for; key releases report them as they are.
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kMenu = 0x12;
constexpr std::uint16_t kSpace = 0x20;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kF1 = 0x70;
} // namespace

ShiftState shiftStateOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

std::uint16_t virtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(kF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_PageUp:
        return vk::PageUp;
    case Qt::Key_PageDown:
        return vk::PageDown;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return kInsert;
    case Qt::Key_Delete:
        return vk::Delete;
    case Qt::Key_Shift:
        return kShift;
    case Qt::Key_Control:
        return kControl;
    case Qt::Key_Alt:
        return kMenu;
    default:
        return 0;
    }
}

char16_t typedCharacterOf(const QKeyEvent& event) {
    const ShiftState shift = shiftStateOf(event.modifiers());
    // Alt with a key is a command for the window (a menu's mnemonic), never text, as on the desktop platform.
    if (shift.Alt)
        return 0;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return shift.Ctrl ? u'\n' : u'\r';
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return u'\t';
    case Qt::Key_Space:
        return u' ';
    default:
        break;
    }
    // Ctrl with a letter types its control code (Ctrl+C is 3), whatever text the platform attached.
    if (shift.Ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char16_t>(1 + (key - Qt::Key_A));
    const QString text = event.text();
    if (text.size() != 1 || shift.Ctrl)
        return 0;
    // X11 attaches DEL to Delete and control codes to other keys; a key's control code is not typed text.
    const QChar unit = text.front();
    if (unit.category() == QChar::Other_Control)
        return 0;
    return unit.unicode();
}

bool isMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool isLeaveKey(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
           event.modifiers().testFlag(Qt::ControlModifier) && !event.modifiers().testFlag(Qt::AltModifier);
}

bool isForwardLeaveKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier);
}

} // namespace qv::qt
