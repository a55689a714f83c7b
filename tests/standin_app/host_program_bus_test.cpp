// The host program itself, started with a drawing and a scripted pick, answering the tool's acquisition calls
// over the session bus.
#include "host/dbus/automation_protocol.h"
#include "host/dbus/dbus_automation_server.h"
#include "host/host_link.h"
#include "tests/standin_app/tiny_drawing.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

bool hostServes() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        host::dbus::busNameForProgId(host::kHostProgId));
}

TEST(HostProgramOnTheBus, ScriptedPickReachesTheToolThroughTheFilter) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tiny.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(testing::tinyDrawingText()));
    file.close();

    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QStringLiteral(QV_HOST_PROGRAM), {path, QStringLiteral("--pick-window"), QStringLiteral("-5"),
                                                 QStringLiteral("-30"), QStringLiteral("70"), QStringLiteral("25")});
    for (int tries = 0; tries < 1000 && !hostServes() && host.state() != QProcess::NotRunning; ++tries)
        QThread::msleep(10);
    ASSERT_TRUE(hostServes());

    host::dbus::DBusAutomationServer server;
    auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    EXPECT_EQ(QString::fromStdU16String(document->FullName()), path);
    auto set = document->SelectionSets()->Add(u"ssTemp");
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    std::vector<host::ObjectId> picked;
    for (int i = 0; i < set->Count(); ++i)
        picked.push_back(set->Item(i)->ObjectID());
    EXPECT_EQ(picked, (std::vector<host::ObjectId>{0xA1, 0xA2, 0xA3, 0xA4, 0xA7}));

    host.kill();
    host.waitForFinished();
}

} // namespace
} // namespace qv::standin
