#pragma once
#include "host/acad_ctrl.h"

namespace qv::host {

inline constexpr char16_t kHostProgId[] = u"BricscadApp.AcadApplication";
inline constexpr char16_t kTempSelectionSetName[] = u"ssTemp";
// Ctrl+C as a command string: it cancels whatever command runs in the host.
inline constexpr char16_t kCancelCommand[] = u"\u0003";

// Throws HostError when the ProgID is not registered; false, silently, when no instance runs.
bool IsHostRunning(AutomationServer& server);

// An empty selection set named "ssTemp" in the document: an existing one (left by an earlier run) is reused.
std::unique_ptr<SelectionSet> GetTempSelectionSet(Document& document);

} // namespace qv::host
