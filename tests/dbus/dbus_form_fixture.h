/*
 * Builds a main form on a fake platform and in-memory settings, with its automation server and
 * window system sharing one bus connection and one reply timeout.
 */
#pragma once
// A main window whose host is whatever serves the session bus.
#include "app/zarn_vnt_form.h"
#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_window_system.h"
#include "tests/support/fake_platform.h"
#include "text/portable_width_mapping.h"

namespace qv::testing {

struct DBusFormFixture {
    explicit DBusFormFixture(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                             std::chrono::milliseconds replyTimeout = host::dbus::kReplyTimeout)
        : server(bus, replyTimeout), windows(bus, replyTimeout) {
        form.FormCreate();
    }

    FakePlatform platform;
    MemoryIni ini;
    host::dbus::DBusAutomationServer server;
    host::dbus::DBusWindowSystem windows;
    // Declared last, so the form is built after the services it is given and destroyed before
    // them.
    TzarnVNTForm form{FormServices{platform, ini, server, windows, portableWidthMapping()}};
};

} // namespace qv::testing
