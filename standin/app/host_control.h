#pragma once
// The stand-in host's own controls on the session bus, beside the automation object model: what a script or a
// test needs to drive the host without a person at it. Failures come back as host errors with their reason.
//   PickWindow(x1, y1, x2, y2)  later picks answer at once with this window (drawing units, as --pick-window)
//   PickEscape()                later picks end as the user's Escape ends them
//   PickByHand()                later picks wait for the person at the host again, as without --pick-window
//   Save() / SaveAs(path)       writes the drawing, as File > Save and Save As do
//   Undo()                      takes back the drawing's last step, as Edit > Undo does; fails when there is none
//   Screenshot(path)            saves a picture of the host window
//   ShowLayout(name)            shows the tab of that name ("Model" or a layout's), in which later picks pick, as
//                               a click on the tab does; fails when there is none or a pick runs
//   ShownLayout()               the name of the tab shown
//   SlowReplies(milliseconds)   later calls each wait this long before they are answered (0: at once), and a
//                               reading of many members as long for each further member, so that a short
//                               drawing keeps the tool's reading and writing loops running a while
#include "host/dbus/automation_protocol.h"

namespace qv::standin {

inline constexpr host::dbus::ObjectAddress kHostControl{"/StandIn", "QorvexVantoro.StandIn"};

namespace host_control {
inline constexpr host::dbus::Method PickWindow{kHostControl, "PickWindow", "dddd", ""};
inline constexpr host::dbus::Method PickEscape{kHostControl, "PickEscape", "", ""};
inline constexpr host::dbus::Method PickByHand{kHostControl, "PickByHand", "", ""};
inline constexpr host::dbus::Method Save{kHostControl, "Save", "", ""};
inline constexpr host::dbus::Method SaveAs{kHostControl, "SaveAs", "s", ""};
inline constexpr host::dbus::Method Undo{kHostControl, "Undo", "", ""};
inline constexpr host::dbus::Method Screenshot{kHostControl, "Screenshot", "s", ""};
inline constexpr host::dbus::Method ShowLayout{kHostControl, "ShowLayout", "s", ""};
inline constexpr host::dbus::Method ShownLayout{kHostControl, "ShownLayout", "", "s"};
inline constexpr host::dbus::Method SlowReplies{kHostControl, "SlowReplies", "i", ""};
} // namespace host_control

} // namespace qv::standin
