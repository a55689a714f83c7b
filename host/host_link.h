#pragma once
#include "host/acad_ctrl.h"

namespace qv::host {

inline constexpr char16_t kHostProgId[] = u"BricscadApp.AcadApplication";
inline constexpr char16_t kTempSelectionSetName[] = u"ssTemp";
// Ctrl+C as a command string: it cancels whatever command runs in the host.
inline constexpr char16_t kCancelCommand[] = u"\u0003";
// What 取得 lets the user pick: the kinds it reads (TEXT, MTEXT and the lines of "*LINE"), and the kinds a table
// is often drawn with that it does not read, so that the log can say they were there instead of leaving them out
// of the pick unseen.
inline constexpr char16_t kTablePickFilter[] = u"TEXT,MTEXT,*LINE,INSERT,DIMENSION,LEADER,MULTILEADER,HATCH,ACAD_TABLE";

// Throws HostError when the ProgID is not registered; false, silently, when no instance runs.
bool IsHostRunning(AutomationServer& server);

// An empty selection set named "ssTemp" in the document: an existing one (left by an earlier run) is reused.
std::unique_ptr<SelectionSet> GetTempSelectionSet(Document& document);

} // namespace qv::host
