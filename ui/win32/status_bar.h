#pragma once
// The status bar: three sunken panels, the first two the form's status texts, the third the fixed hint.
#include "app/controls.h"
#include "ui/win32/dpi_scale.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

inline constexpr char16_t kStatusHint[] = u"入力候補表示 = [Ctrl+Space] / DblClick";

HWND createStatusBar(HWND parent, int id, HFONT font);
// Panel widths are designed at 96 dots per inch: 120, 120 and 250.
void layOutStatusPanels(HWND bar, DpiScale scale);
void bindStatusBar(HWND bar, StatusBarModel& model);
// The panels' height at this resolution.
int statusBarHeight(HWND bar);

} // namespace qv::win32
