/*
 * Setters of the control models: each stores the new state before it notifies, so an observer that
 * reads the model back sees the finished change. Those that compare first stay silent on an equal
 * value, so a view writing back what it was just shown starts no second round; the others notify
 * on every call. Click rules run after the observers, and only when the value really changed.
 */
#include "app/controls.h"

#include <algorithm>

namespace qv {

void ControlModel::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    notify();
}

void ControlModel::notify() {
    observers_.notify();
}

void CaptionedControl::setCaption(const UString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify();
}

void CheckBoxModel::setChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    notify();
    if (onClick)
        onClick();
}

void EditModel::setText(const UString& text) {
    if (text_ == text)
        return;
    text_ = text;
    notify();
}

void UpDownModel::setPosition(int position) {
    // std::clamp needs min_ <= max_. With a range of 1 to 10, a request for 12 stores 10. The edit
    // is set before notify, so this model's observers find both in agreement.
    position_ = std::clamp(position, min_, max_);
    associate_.setText(decimal(position_));
    notify();
}

void UpDownModel::stepBy(int delta) {
    const int before = position_;
    setPosition(position_ + delta);
    // Compared after clamping: at a maximum of 10, a step of +1 leaves 10 and the click rule does
    // not run.
    if (position_ != before && onClick)
        onClick();
}

void ProgressBarModel::setMax(int max) {
    max_ = max;
    notify();
}

void ProgressBarModel::setPosition(int position) {
    if (position_ == position)
        return;
    position_ = position;
    notify();
}

void StatusBarModel::setPanel(int index, const UString& text) {
    // A negative index turns into a huge size_t, so at() throws for it as for one past the last
    // panel.
    UString& panel = panels_.at(static_cast<std::size_t>(index));
    if (panel == text)
        return;
    panel = text;
    notify();
}

void MemoModel::append(const UString& line) {
    lines_.push_back(line);
    caretLine_ = static_cast<int>(lines_.size()) - 1;
    notify();
}

void MemoModel::clear() {
    lines_.clear();
    topLine_ = caretLine_ = 0;
    notify();
}

void MemoModel::replaceAll(const UString& text) {
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        const bool last = end == UString::npos;
        // "a\r\nb\n" gives "a" and "b": the last break moves start to the text's size, which ends
        // the loop without an extra empty line.
        std::size_t stop = last ? text.size() : end;
        if (stop > start && text[stop - 1] == u'\r')
            --stop;
        lines_.push_back(text.substr(start, stop - start));
        start = last ? text.size() : end + 1;
    }
    caretLine_ = lines_.empty() ? 0 : static_cast<int>(lines_.size()) - 1;
    notify();
}

void MemoModel::scrollBack() {
    topLine_ = 0;
    caretLine_ = 0;
    notify();
}

void ListBoxModel::setItems(std::vector<UString> items) {
    items_ = std::move(items);
    // The old index may lie past the end of the new list, so it is reset before observers look.
    itemIndex_ = -1;
    notify();
}

void ListBoxModel::setItemIndex(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    notify();
}

void WindowModel::setCaption(const UString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify();
}

void WindowModel::setMaximized(bool maximized) {
    if (maximized_ == maximized)
        return;
    maximized_ = maximized;
    notify();
}

void WindowModel::setBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify();
}

} // namespace qv
