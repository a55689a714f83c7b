#pragma once
// The fonts of the tool's windows at one resolution: made again when a window moves to a monitor with another.
#include "ui/win32/dpi_scale.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

class FontSet {
public:
    explicit FontSet(DpiScale scale);
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    ~FontSet();

    DpiScale scale() const { return scale_; }
    // "Tahoma" 11 pixels: the window and its controls.
    HFONT window() const { return window_; }
    // "Tahoma" 13 pixels: the tolerance label.
    HFONT toleranceLabel() const { return toleranceLabel_; }
    // "ＭＳ ゴシック" 13 pixels, Shift-JIS character set: the grid and its cell editor.
    HFONT grid() const { return grid_; }
    // "ＭＳ ゴシック" 15 pixels: the candidate list.
    HFONT candidateList() const { return candidateList_; }
    // "Tahoma" 12 pixels bold: the replace dialog's text fields.
    HFONT replaceEdits() const { return replaceEdits_; }

private:
    DpiScale scale_;
    HFONT window_;
    HFONT toleranceLabel_;
    HFONT grid_;
    HFONT candidateList_;
    HFONT replaceEdits_;
};

} // namespace qv::win32
