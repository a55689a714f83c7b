// The host window served on the session bus: the name it takes, the window it reports, and the cancel command
// ending its pick.
#include "host/dbus/automation_protocol.h"
#include "host/host_link.h"
#include "standin/app/host_bus_link.h"
#include "standin/app/host_window.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Checks HostBusLink, which ties a HostWindow to the session bus. Starting it registers the host's
// bus name, its service describes the window to callers, and a cancel request arriving at the
// service ends the window's running pick. A session bus must be available for the first test.
TEST(HostBusLink, TakesTheHostsNameOnceAndReportsItsWindow) {
    HostWindow window;
    HostBusLink link(window);
    QString error;
    ASSERT_TRUE(link.start(QDBusConnection::sessionBus(), &error)) << error.toStdString();
    EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        host::dbus::busNameForProgId(host::kHostProgId)));

    // The name is already held by the first link, so a second host has to be told that it cannot
    // serve.
    HostWindow second;
    HostBusLink secondLink(second);
    EXPECT_FALSE(secondLink.start(QDBusConnection::sessionBus(), &error));

    // Set after the start, so the report has to read the title at the time of asking. The reported
    // title carries a prefix that the window's own does not.
    window.setWindowTitle(QStringLiteral("table.dxf - Qorvex_Vantoro Host"));
    ASSERT_EQ(link.service().windows().size(), 1);
    const auto& reported = link.service().windows().front();
    EXPECT_EQ(reported.title, QStringLiteral("AutoCAD table.dxf - Qorvex_Vantoro Host"));
    EXPECT_TRUE(reported.className.startsWith(QStringLiteral("AfxMDIFrame")));
    EXPECT_EQ(reported.handle, static_cast<quint64>(window.winId()));
}

TEST(HostBusLink, CancelCommandEndsThePick) {
    HostWindow window;
    HostBusLink link(window);
    window.show();
    // pickOnScreen blocks in its own event loop, so the request is queued first and fires inside
    // it. The link was not started: the signal reaches the window without the bus.
    QTimer::singleShot(0, &window, [&link] { emit link.service().pickCancelRequested(); });
    EXPECT_FALSE(window.pickOnScreen().has_value());
}

} // namespace
} // namespace qv::standin
