#pragma once
// Control models of the main window. Each holds what its widget shows and tells its observers when that
// changes; the widget layer mirrors them and turns user input into calls on them or on the form's handlers.
#include "base/listeners.h"
#include "base/ustring.h"

#include <array>
#include <functional>
#include <vector>

namespace qv {

class ControlModel {
public:
    // Observers are told after every change, for as long as they keep the handle.
    [[nodiscard]] Subscription subscribe(std::function<void()> observer) { return observers_.add(std::move(observer)); }
    // For a view that lives as long as the model: the model keeps the handle.
    void observe(std::function<void()> observer) { kept_.push_back(subscribe(std::move(observer))); }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

protected:
    explicit ControlModel(bool enabled = true) : enabled_(enabled) {}
    void notify();

private:
    Listeners observers_;
    std::vector<Subscription> kept_;
    bool enabled_;
};

// Buttons, speed buttons, labels and menu items: a caption and an enabled state.
class CaptionedControl : public ControlModel {
public:
    explicit CaptionedControl(UString caption, bool enabled = true)
        : ControlModel(enabled), caption_(std::move(caption)) {}
    const UString& Caption() const { return caption_; }
    void setCaption(const UString& caption);

private:
    UString caption_;
};

using ButtonModel = CaptionedControl;
using LabelModel = CaptionedControl;
using MenuItemModel = CaptionedControl;

// Setting Checked to a new value runs the click rule, as a click does.
class CheckBoxModel : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;
    bool Checked() const { return checked_; }
    void setChecked(bool checked);
    std::function<void()> onClick;

private:
    bool checked_ = false;
};

class EditModel : public ControlModel {
public:
    explicit EditModel(UString text = {}) : text_(std::move(text)) {}
    const UString& Text() const { return text_; }
    void setText(const UString& text);

private:
    UString text_;
};

// An up-down bound to an edit: the edit shows the position.
class UpDownModel : public ControlModel {
public:
    UpDownModel(EditModel& associate, int min, int max) : associate_(associate), min_(min), max_(max) {}
    int Position() const { return position_; }
    // Clamped to min..max; does not run the click rule (only the user's arrows do).
    void setPosition(int position);
    int Min() const { return min_; }
    int Max() const { return max_; }
    // The user pressed an arrow: move one step and run the click rule.
    void stepBy(int delta);
    std::function<void()> onClick;

private:
    EditModel& associate_;
    int min_;
    int max_;
    int position_ = 0;
};

class ProgressBarModel : public ControlModel {
public:
    int Max() const { return max_; }
    int Position() const { return position_; }
    void setMax(int max);
    void setPosition(int position);

private:
    int max_ = 100;
    int position_ = 0;
};

class StatusBarModel : public ControlModel {
public:
    const UString& panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
    void setPanel(int index, const UString& text);

private:
    std::array<UString, 4> panels_;
};

// The message log: lines, the first line shown and the caret line.
class MemoModel : public ControlModel {
public:
    const std::vector<UString>& Lines() const { return lines_; }
    void append(const UString& line);
    void clear();
    // The whole text, CR LF or LF separated; a final line break ends the last line.
    void replaceAll(const UString& text);
    // Brings the first line into view and puts the caret at the start of the text.
    void scrollBack();
    int TopLine() const { return topLine_; }
    int CaretLine() const { return caretLine_; }

private:
    std::vector<UString> lines_;
    int topLine_ = 0;
    int caretLine_ = 0;
};

// A single-selection list; ItemIndex -1 when no item is selected.
class ListBoxModel : public ControlModel {
public:
    const std::vector<UString>& Items() const { return items_; }
    // Replaces the items and selects none.
    void setItems(std::vector<UString> items);
    int ItemIndex() const { return itemIndex_; }
    // Out-of-range values select none.
    void setItemIndex(int index);

private:
    std::vector<UString> items_;
    int itemIndex_ = -1;
};

// The outer geometry and caption of a window.
class WindowModel : public ControlModel {
public:
    WindowModel(UString caption, int width, int height)
        : caption_(std::move(caption)), width_(width), height_(height) {}
    const UString& Caption() const { return caption_; }
    void setCaption(const UString& caption);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    // The bounds are then those the window comes back to from its maximised state.
    bool Maximized() const { return maximized_; }
    void setMaximized(bool maximized);

private:
    UString caption_;
    bool maximized_ = false;
    int left_ = 0;
    int top_ = 0;
    int width_;
    int height_;
};

} // namespace qv
