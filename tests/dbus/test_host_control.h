#pragma once
// The test host's own object, through which tests script its pick, change its drawing behind the tool's back and
// read what reached it.
#include "host/dbus/automation_protocol.h"

namespace qv::testing {

inline constexpr host::dbus::ObjectAddress kTestHostControl{"/TestHost", "org.qorvex.TestHost"};
inline constexpr char kTestHostWindowTitle[] = "AutoCAD 2016 - [table.dwg]";
inline constexpr char kTestHostWindowClass[] = "Afx:400000:8:10003:0:1234";
inline constexpr quint64 kTestHostWindow = 0x5150;

} // namespace qv::testing
