#pragma once
// The status bar: four sunken panels, the form's status texts in the first, second and fourth, the fixed hint in
// the third. A panel is as wide as its design asks, wider where its text needs it at the window's resolution and
// font, so that no text is cut.
#include "app/controls.h"
#include "ui/win32/dpi_scale.h"

#include "ui/win32/windows_api.h"

#include <functional>

namespace qv::win32 {

inline constexpr char16_t kStatusHint[] = u"入力候補表示 = [Ctrl+Space] / DblClick";

HWND createStatusBar(HWND parent, int id, HFONT font);
// Panel widths are designed at 96 dots per inch: 120, 120, 250 and 130, widened to the panels' texts.
void layOutStatusPanels(HWND bar, DpiScale scale, const StatusBarModel& model);
// scale: the window's resolution now, which changes when the window moves to another monitor.
void bindStatusBar(HWND bar, StatusBarModel& model, std::function<DpiScale()> scale);
// The panels' height at this resolution.
int statusBarHeight(HWND bar);

} // namespace qv::win32
