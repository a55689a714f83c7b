// A host for the two-process tests and the link benchmark: an in-memory drawing served on the session bus, with
// a scripted pick and an object of its own for the tests to steer it by. It takes the bus name last.
//   dbus_test_host                the small table
//   dbus_test_host --drawing NAME  one of the drawings of test_drawings.h by name
//   dbus_test_host ROWS COLS      a large table of ROWS x COLS cells, with the call record off
// With --one-member-a-call first, the host serves no reading of many selection set members at once, as a host
// that predates it.
#include "host/dbus/automation_methods.h"
#include "host/memory/memory_automation.h"
#include "standin/dbus/automation_service.h"
#include "tests/dbus/holding_application.h"
#include "tests/dbus/test_drawings.h"
#include "tests/dbus/test_host_control.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QStringList>

#include <cstdio>

using namespace qv;
using namespace qv::testing;
using standin::dbus::MethodTable;
using Reply = MethodTable::Reply;

namespace {

QStringList toStringList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list.append(QString::fromStdString(line));
    return list;
}

// Every handler captures its objects by reference, so the drawing, hold, service and both lists
// must outlive the table. In main they are declared before it and so destroyed after it. Handlers
// that change something answer with an empty reply, and the query handlers with one value.
// Arguments are read by fixed position with at(), so a call must carry as many as its handler
// reads.
void addControl(MethodTable& control, host::memory::MemoryDrawing& drawing, PickHold& hold,
                standin::dbus::AutomationService& service, const QStringList& commands,
                const QStringList& windowEvents) {
    control.add(test_host::PickAll, [&drawing](const QDBusMessage&) -> Reply {
        drawing.scriptPick(drawing.ids());
        return QVariantList{};
    });
    control.add(test_host::CancelPick, [&drawing](const QDBusMessage&) -> Reply {
        drawing.scriptCancelledPick();
        return QVariantList{};
    });
    control.add(test_host::HoldPick, [&hold](const QDBusMessage&) -> Reply {
        hold.hold();
        return QVariantList{};
    });
    // Ends the hold with false, where a cancel requested over the bus ends it with true in main;
    // the flag is all that tells the two endings apart here.
    control.add(test_host::ReleasePick, [&hold](const QDBusMessage&) -> Reply {
        hold.end(false);
        return QVariantList{};
    });
    control.add(test_host::DieInPick, [&hold](const QDBusMessage&) -> Reply {
        hold.next = PickHold::Next::Die;
        return QVariantList{};
    });
    control.add(test_host::Erase, [&drawing](const QDBusMessage& call) -> Reply {
        drawing.erase(call.arguments().at(0).toLongLong());
        return QVariantList{};
    });
    control.add(test_host::Reopen, [&drawing](const QDBusMessage& call) -> Reply {
        drawing.reopen(call.arguments().at(0).toString().toStdU16String());
        return QVariantList{};
    });
    control.add(test_host::Drawing,
                [&drawing](const QDBusMessage&) -> Reply { return QVariantList{toStringList(describe(drawing))}; });
    // The list is read when the call arrives, not when the handler is added, so the reply holds
    // the commands delivered up to then. It travels as one argument that is itself a string list.
    control.add(test_host::Commands, [&commands](const QDBusMessage&) -> Reply { return QVariantList{commands}; });
    control.add(test_host::WindowEvents,
                [&windowEvents](const QDBusMessage&) -> Reply { return QVariantList{windowEvents}; });
    control.add(test_host::FailOn, [&drawing](const QDBusMessage& call) -> Reply {
        const QVariantList args = call.arguments();
        drawing.failOn(args.at(0).toString().toStdString(), args.at(1).toLongLong(),
                       args.at(2).toString().toStdU16String());
        return QVariantList{};
    });
    control.add(test_host::CallsTaken,
                [&service](const QDBusMessage&) -> Reply { return QVariantList{service.callsTaken()}; });
    // The service's windows are taken as a copy, changed and handed back, since changing the copy
    // alone would leave what the service reports as it was. The flag is assigned for each window,
    // so one that was iconic and is not the test window becomes not iconic.
    control.add(test_host::MinimiseWindow, [&service](const QDBusMessage&) -> Reply {
        QList<standin::dbus::ReportedWindow> windows = service.windows();
        for (standin::dbus::ReportedWindow& window : windows)
            window.iconic = window.handle == kTestHostWindow;
        service.setWindows(windows);
        return QVariantList{};
    });
    control.add(test_host::SetWindows, [&service](const QDBusMessage& call) -> Reply {
        // The handles arrive as an array Qt has no ready type for and must be unpacked with
        // qdbus_cast, whereas arrays of strings already come as a QStringList.
        const auto handles = qdbus_cast<QList<qulonglong>>(call.arguments().at(0));
        const QStringList titles = call.arguments().at(1).toStringList();
        const QStringList classes = call.arguments().at(2).toStringList();
        QList<standin::dbus::ReportedWindow> windows;
        // Stops at the shortest of the three lists, so three handles with two titles and two
        // classes give two windows. Each starts out not iconic.
        for (qsizetype i = 0; i < handles.size() && i < titles.size() && i < classes.size(); ++i)
            windows.append(standin::dbus::ReportedWindow{handles[i], titles[i], classes[i], false});
        service.setWindows(windows);
        return QVariantList{};
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    host::memory::MemoryDrawing drawing;
    QStringList args = app.arguments();
    // Takes the flag out of the list, so that the size checks below count what is left. With
    // "--one-member-a-call 100 5" the list shrinks from four entries to three, and 100 and 5 are
    // read as rows and columns.
    const bool oneMemberACall = args.removeAll(QStringLiteral("--one-member-a-call")) > 0;
    // Must come before the plain three-entry case, which would otherwise read "--drawing" and the
    // name as numbers and get 0 for each.
    if (args.size() == 3 && args[1] == QLatin1String("--drawing")) {
        if (!drawNamed(drawing, args[2].toStdString())) {
            std::fprintf(stderr, "dbus_test_host: no drawing %s\n", qPrintable(args[2]));
            return 1;
        }
    } else if (args.size() == 3) {
        drawing.recordCalls = false;
        drawLargeTable(drawing, args[1].toInt(), args[2].toInt());
    } else {
        // Any other number of arguments lands here too, so a lone ROWS without COLS draws the
        // small table instead of failing.
        drawSmallTable(drawing);
    }
    PickHold hold;
    HoldingApplication application(host::memory::makeApplication(drawing, kTestHostWindow), hold);
    standin::dbus::AutomationService service(application);
    service.setWindows({{kTestHostWindow, kTestHostWindowTitle, kTestHostWindowClass, false}});
    // Withdrawn before the service starts, so a client does not see the method at first and lose
    // it later.
    if (oneMemberACall)
        service.withdrawMethod(host::dbus::selection_set::ReadMembers);

    QStringList commands, windowEvents;
    QObject::connect(&service, &standin::dbus::AutomationService::commandDelivered,
                     [&commands](const QString& command) { commands.append(command); });
    QObject::connect(&service, &standin::dbus::AutomationService::pickCancelRequested, [&hold] { hold.end(true); });
    QObject::connect(&service, &standin::dbus::AutomationService::foregroundRequested,
                     [&windowEvents](quint64 w) { windowEvents.append(QStringLiteral("setForeground(%1)").arg(w)); });
    QObject::connect(&service, &standin::dbus::AutomationService::openIconRequested,
                     [&windowEvents](quint64 w) { windowEvents.append(QStringLiteral("openIcon(%1)").arg(w)); });

    // The bus connection is given this table by address. It therefore lives in main until the
    // event loop has returned.
    MethodTable control;
    addControl(control, drawing, hold, service, commands, windowEvents);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Registered before the service starts, so a test that waits for the host's bus name can call
    // the control object as soon as the name appears.
    bus.registerVirtualObject(QString::fromLatin1(kTestHostControl.path), &control);
    QString error;
    if (!service.start(bus, &error)) {
        std::fprintf(stderr, "dbus_test_host: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
