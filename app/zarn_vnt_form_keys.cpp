// Typed characters in the main grid: the Ctrl shortcuts, Enter directions, Escape and forced upper case.
#include "app/zarn_vnt_form.h"

#include "grid/enter_navigation.h"

namespace qv {

namespace {
// Ctrl+Enter arrives as a line feed, while Enter alone or with Shift arrives as a carriage return.
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kEscape = 27;
constexpr char16_t kSpace = 32;
} // namespace

void TzarnVNTForm::StringGrid1KeyPress(StringGrid&, char16_t& key, ShiftState shift) {
    // CheckBox2 wins when both boxes are checked.
    const EnterDirection direction = CheckBox2.Checked()   ? EnterDirection::Right
                                     : CheckBox3.Checked() ? EnterDirection::Down
                                                           : EnterDirection::None;
    if (shift.Ctrl) {
        if (key == kLineFeed) {
            key = 0;
            Memo1.append(u"[Ctrl]+[Enter]");
            // The shortcut obeys the button's enabled state, which finishAcquisition turns on;
            // while another command holds the gate, Button2Click returns at once.
            if (Button2.Enabled())
                Button2Click();
        } else if (key == kSpace) {
            key = 0;
            Memo1.append(u"[Ctrl]+[Space]");
            makeInputList();
        }
    } else if (shift.Shift) {
        if (key == kCarriageReturn) {
            key = 0;
            Memo1.append(u"[Shift]+[Enter]");
            ApplyCursorSteps(StringGrid1, EnterBackwardSteps(StringGrid1, direction));
        }
    } else if (key == kCarriageReturn) {
        // Unlike the shortcuts above, a plain Enter moves the cursor without zeroing the key.
        ApplyCursorSteps(StringGrid1, EnterForwardSteps(StringGrid1, direction));
    } else if (key == kEscape) {
        Memo1.append(u"[ESC]");
        if (!StringGrid1.undoEditor())
            Memo1.append(u"UNDO 失敗");
    }
    // Runs after every branch, but a consumed key is 0 and falls outside the range. Only a to z
    // change: 'b' is 98 - 97 + 65 = 66, 'B'.
    if (CheckBox4.Checked() && key >= u'a' && key <= u'z')
        key = static_cast<char16_t>(key - u'a' + u'A');
}

void TzarnVNTForm::StringGrid1KeyUp(StringGrid&, std::uint16_t& key, ShiftState shift) {
    // The sender is ignored, so keys from either wired grid act on StringGrid1, with StringGrid2
    // taking the snapshot.
    RangeKeyUp(StringGrid1, StringGrid2, key, shift);
}

void TzarnVNTForm::StringGrid1KeyDown(StringGrid&, std::uint16_t& key, ShiftState shift) {
    RangeKeyDown(StringGrid1, StringGrid2, key, shift);
}

} // namespace qv
