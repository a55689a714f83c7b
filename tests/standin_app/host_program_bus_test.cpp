// The host program itself, started with a drawing and a scripted pick, answering the tool's acquisition calls
// over the session bus.
#include "host/dbus/automation_protocol.h"
#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_link.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/app/host_control.h"
#include "tests/standin_app/tiny_drawing.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Starts the real host executable as a child process and talks to it over the session bus as a
// separate program would. Each test writes a drawing to a temporary folder, starts the host on it,
// and polls for the host's bus name before making any call. That name is the only sign of
// readiness, so a host already running on the same bus would be taken for the one under test.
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
    // Closing flushes the drawing to disk before the other process opens it.
    file.close();

    QProcess host;
    // Passes the host's output through to the test's log, where the reason for a failed start can
    // be read.
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    // The corners (-5, -30) and (70, 25) run from left to right around the whole drawing, so the
    // pick is answered from the command line with no user.
    host.start(QStringLiteral(QV_HOST_PROGRAM), {path, QStringLiteral("--pick-window"), QStringLiteral("-5"),
                                                 QStringLiteral("-30"), QStringLiteral("70"), QStringLiteral("25")});
    // Waits up to 1000 × 10 ms, about ten seconds, but gives up at once if the host has already
    // ended.
    for (int tries = 0; tries < 1000 && !hostServes() && host.state() != QProcess::NotRunning; ++tries)
        QThread::msleep(10);
    ASSERT_TRUE(hostServes());

    host::dbus::DBusAutomationServer server;
    auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    EXPECT_EQ(QString::fromStdU16String(document->FullName()), path);
    auto set = document->SelectionSets()->Add(u"ssTemp");
    // Group code 0 is the entity type, and the pattern passes TEXT and every type whose name ends
    // in LINE.
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    std::vector<host::ObjectId> picked;
    for (int i = 0; i < set->Count(); ++i)
        picked.push_back(set->Item(i)->ObjectID());
    // 0xA5 and 0xA6 lie in the window too but are refused by the filter. The ids have crossed the
    // bus, so this also checks that their order is kept.
    EXPECT_EQ(picked, (std::vector<host::ObjectId>{0xA1, 0xA2, 0xA3, 0xA4, 0xA7}));

    host.kill();
    host.waitForFinished();
}

// The host's own controls can slow it, pick for the user and write files: no other program reaches them unless
// the host was started for tests or scripts, and then a reply waits at most ten seconds and a save as replaces
// nothing but a DXF drawing.
TEST(HostProgramOnTheBus, TestControlsOnlyWhenAskedForAndThenBounded) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tiny.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(testing::tinyDrawingText()));
    file.close();
    // Stands for a file that is no drawing; its content is compared after both rounds, whichever
    // way the save was refused.
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    QFile notesFile(notes);
    ASSERT_TRUE(notesFile.open(QIODevice::WriteOnly));
    notesFile.write("a user's notes\n");
    notesFile.close();

    // The switch is read at the start of the host, so each setting needs a process of its own.
    for (const bool controls : {false, true}) {
        SCOPED_TRACE(controls ? "with --test-controls" : "without");
        QProcess host;
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{path};
        if (controls)
            arguments << QStringLiteral("--test-controls");
        host.start(QStringLiteral(QV_HOST_PROGRAM), arguments);
        for (int tries = 0; tries < 1000 && !hostServes() && host.state() != QProcess::NotRunning; ++tries)
            QThread::msleep(10);
        ASSERT_TRUE(hostServes());
        const host::dbus::DBusLink link(QDBusConnection::sessionBus(), host::dbus::busNameForProgId(host::kHostProgId));
        if (!controls) {
            // Any exception will do here, since the point is only that the call is not served.
            // With the controls on, a refusal has to be a HostError.
            EXPECT_ANY_THROW(link.call(host_control::SlowReplies, {1000}));
            EXPECT_ANY_THROW(link.call(host_control::SaveAs, {notes}));
        } else {
            EXPECT_THROW(link.call(host_control::SlowReplies, {600000}), host::HostError);
            // Zero lies within the bound, so the refusal above concerns the size of the delay and
            // not the call itself.
            EXPECT_NO_THROW(link.call(host_control::SlowReplies, {0}));
            try {
                link.call(host_control::SaveAs, {notes});
                ADD_FAILURE() << "a text file was replaced";
            } catch (const host::HostError& e) {
                EXPECT_TRUE(QString::fromStdU16String(e.message()).contains(QStringLiteral("DXF drawings only")));
            }
            // Saving under a name that does not exist yet replaces nothing and is therefore
            // allowed.
            EXPECT_NO_THROW(link.call(host_control::SaveAs, {folder.filePath(QStringLiteral("new.dxf"))}));
        }
        QFile check(notes);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), QByteArray("a user's notes\n"));
        host.kill();
        host.waitForFinished();
        // The bus drops the name only once it notices that the killed host's connection is gone.
        // Without this wait the next round could find the old name still registered and call a
        // host that no longer exists.
        for (int tries = 0; tries < 500 && hostServes(); ++tries)
            QThread::msleep(10);
    }
}

} // namespace
} // namespace qv::standin
