/*
 * Answers the program's desktop calls without a window. Messages, errors and questions go to one
 * stream in the order they come, and an error also sets a flag that the caller can read after the
 * run. Settings live in a map for as long as the object does.
 */
#include "standin/batch/headless_desktop.h"

#include "standin/drawing/bounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace qv::standin {

std::uint32_t HeadlessPlatform::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The count wraps to 0 after 2^32 ms, about 49.7 days, so only unsigned differences between
    // two ticks are meaningful.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void HeadlessPlatform::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int HeadlessPlatform::GridTextWidth(const UString& text) {
    // The grid's 12-pixel Gothic font, estimated: column widths are not part of what a batch run prints.
    constexpr double kFontPixels = 12;
    return static_cast<int>(std::lround(estimatedTextWidth(text, kFontPixels)));
}

int HeadlessPlatform::CompareTextIgnoreCase(const UString& a, const UString& b) {
    // Only A to Z are folded; other code units compare by value.
    const auto folded = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (folded(a[i]) != folded(b[i]))
            return folded(a[i]) < folded(b[i]) ? -1 : 1;
    // When the common part is equal the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void HeadlessPlatform::ShowMessage(const UString& text) {
    messages_ << toUtf8(text) << '\n';
}

void HeadlessPlatform::ReportError(const UString& text) {
    messages_ << "error: " << toUtf8(text) << '\n';
    // Never reset here, so one error marks the whole run.
    errorReported_ = true;
}

bool HeadlessPlatform::AskYesNo(const UString& text) {
    messages_ << toUtf8(text) << '\n';
    return true;
}

std::optional<UString> MemorySettings::read(const UString& section, const UString& key) {
    const auto found = values_.find({section, key});
    // A missing key gives nullopt, which differs from a key stored with an empty value.
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

void MemorySettings::write(const UString& section, const UString& key, const UString& value) {
    values_[{section, key}] = value;
}

} // namespace qv::standin
