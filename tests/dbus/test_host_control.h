#pragma once
// The test host's own object, through which tests script its pick, change its drawing behind the tool's back and
// read what reached it.
#include "host/dbus/automation_protocol.h"

namespace qv::testing {

inline constexpr host::dbus::ObjectAddress kTestHostControl{"/TestHost", "org.qorvex.TestHost"};

namespace test_host {
inline constexpr host::dbus::Method PickAll{kTestHostControl, "PickAll", "", ""};
inline constexpr host::dbus::Method CancelPick{kTestHostControl, "CancelPick", "", ""};
inline constexpr host::dbus::Method HoldPick{kTestHostControl, "HoldPick", "", ""};
inline constexpr host::dbus::Method ReleasePick{kTestHostControl, "ReleasePick", "", ""};
inline constexpr host::dbus::Method DieInPick{kTestHostControl, "DieInPick", "", ""};
inline constexpr host::dbus::Method Erase{kTestHostControl, "Erase", "x", ""};
// The drawing closed and opened again under the given name, its entities and ids kept.
inline constexpr host::dbus::Method Reopen{kTestHostControl, "Reopen", "s", ""};
inline constexpr host::dbus::Method Drawing{kTestHostControl, "Drawing", "", "as"};
inline constexpr host::dbus::Method Commands{kTestHostControl, "Commands", "", "as"};
inline constexpr host::dbus::Method WindowEvents{kTestHostControl, "WindowEvents", "", "as"};
inline constexpr host::dbus::Method MinimiseWindow{kTestHostControl, "MinimiseWindow", "", ""};
// Handles, titles and class names of the windows the host reports from now on.
inline constexpr host::dbus::Method SetWindows{kTestHostControl, "SetWindows", "atasas", ""};
// The named call of the in-memory drawing fails for the entity of the id with the message, from now on.
inline constexpr host::dbus::Method FailOn{kTestHostControl, "FailOn", "sxs", ""};
// How many calls of the automation service the host has taken.
inline constexpr host::dbus::Method CallsTaken{kTestHostControl, "CallsTaken", "", "t"};
} // namespace test_host
inline constexpr char kTestHostWindowTitle[] = "AutoCAD 2016 - [table.dwg]";
inline constexpr char kTestHostWindowClass[] = "Afx:400000:8:10003:0:1234";
inline constexpr quint64 kTestHostWindow = 0x5150;

} // namespace qv::testing
