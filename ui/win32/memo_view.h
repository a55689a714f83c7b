#pragma once
// The message log on screen: a read-only multi-line edit that follows the log model, appending what was
// appended and showing the caret where the model has it.
#include "app/controls.h"

#include "ui/win32/windows_api.h"

#include <vector>

namespace qv::win32 {

class MemoView {
public:
    MemoView(HWND edit, MemoModel& model);

private:
    void synchronise();
    void showCaret();

    HWND edit_;
    MemoModel& model_;
    std::vector<UString> shown_;
};

} // namespace qv::win32
