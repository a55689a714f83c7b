// The object model over the bus: errors, the pick that waits for the user, and the bus name.
#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_window_system.h"
#include "host/host_error.h"
#include "host/host_link.h"
#include "host/memory/memory_automation.h"
#include "standin/dbus/automation_service.h"
#include "tests/dbus/host_process.h"
#include "tests/dbus/test_host_control.h"

#include <QDBusPendingCall>

#include <climits>

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

using namespace host::dbus;

// Derived from the ProgID by the same function the tool uses, so calls made by hand go to the
// service the tool would address.
const QString kHostName = busNameForProgId(host::kHostProgId);

// A call made by hand, so that it can have any shape.
QDBusMessage methodCall(const ObjectAddress& object, const char* method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kHostName, QString::fromLatin1(object.path),
                                       QString::fromLatin1(object.interface), QString::fromLatin1(method));
    // The arguments go out with the types they have in the list; nothing adapts them to what the
    // method expects.
    call.setArguments(arguments);
    return call;
}

// The same call that SelectOnScreen makes, for a set that must already exist under the temporary
// name. The filter is two parallel lists, one of codes and one of values. The codes are wrapped as
// QList<qint16> so that they travel as an array of 16-bit integers.
QDBusMessage pickCall() {
    return methodCall(selection_set::SelectOnScreen.object, selection_set::SelectOnScreen.name,
                      {QString::fromStdU16String(host::kTempSelectionSetName), QVariant::fromValue(QList<qint16>{0}),
                       QStringList{QStringLiteral("TEXT,*LINE")}});
}

// The members depend on each other in this order: the application is asked of the server and the
// document of the application, both while the fixture is being built. If no host is serving by
// then, the test fails before its body runs.
struct DBusLinkTest : ::testing::Test {
    HostProcess host{QV_TEST_HOST};
    DBusAutomationServer server;
    std::unique_ptr<host::Application> application = server.activeObject(host::kHostProgId);
    std::unique_ptr<host::Document> document = application->ActiveDocument();
};

TEST_F(DBusLinkTest, HostErrorsArriveWithTheHostsMessage) {
    try {
        document->ObjectIdToObject(0x7777);
        FAIL() << "an unknown id must fail";
    } catch (const host::HostError& e) {
        // The text is the host's own, carried through the bus error unchanged.
        EXPECT_EQ(e.message(), u"Invalid object id.");
    }
    const auto line = document->ObjectIdToObject(0x1F1);
    // A query for the wrong kind of entity gives null instead of an error, so the pointer is
    // checked before the end point is read through it.
    ASSERT_NE(line->queryLine(), nullptr);
    EXPECT_EQ(line->queryText(), nullptr);
    EXPECT_EQ(line->queryLine()->EndPoint(), (Point{10, 30, 0}));
}

TEST_F(DBusLinkTest, CallsOfTheWrongShapeAreRefused) {
    // The three calls fail at different depths. A string in place of a numeric id does not fit the
    // signature. Two coordinates have the right type, an array of doubles, but a point needs
    // three, so the refusal carries a name that Qt maps to Other. The last method does not exist
    // on the interface.
    struct Case {
        QDBusMessage call;
        QDBusError::ErrorType expected;
    } cases[] = {
        {methodCall(kDocument, "ObjectIdToObject", {QStringLiteral("0x1F1")}), QDBusError::InvalidArgs},
        {methodCall(kText, "SetInsertionPoint", {qlonglong(0x1F4), QVariant::fromValue(QList<double>{1, 2})}),
         QDBusError::Other},
        {methodCall(kDocument, "Purge", {}), QDBusError::UnknownMethod},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(c.call);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << qPrintable(c.call.member());
        EXPECT_EQ(QDBusError(reply).type(), c.expected) << qPrintable(reply.errorName());
    }
}

TEST_F(DBusLinkTest, TheBusStandardInterfacesStillAnswer) {
    // Introspection is an interface of the bus, not of the object model, yet it is asked on the
    // same path. The answer has to describe the text object's interface and its methods.
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        kHostName, QString::fromLatin1(kText.path), QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(introspect);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    const QString xml = reply.arguments().at(0).toString();
    EXPECT_TRUE(xml.contains(QLatin1String(kText.interface)));
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"SetTextAlignmentPoint\">")));
}

TEST_F(DBusLinkTest, PickWaitsForTheUserAndTheCancelCommandEndsIt) {
    host.control(test_host::HoldPick);
    // The set is created for its name alone, which the call made by hand refers to; the returned
    // object is not needed.
    host::GetTempSelectionSet(*document);
    // The tool would wait here; the test sends the pick without waiting so that it can play the user meanwhile.
    QDBusPendingCall pick = QDBusConnection::sessionBus().asyncCall(pickCall(), INT_MAX);

    EXPECT_EQ(document->FullName(), u"C:\\drawings\\table.dwg") << "the host keeps serving during the pick";
    EXPECT_FALSE(pick.isFinished());

    DBusWindowSystem windows;
    host::AcadCtrl2016 ctrl(windows);
    EXPECT_TRUE(ctrl.SendAcadCommand(host::kCancelCommand));
    pick.waitForFinished();
    ASSERT_TRUE(pick.isError());
    // A cancelled pick comes back as an error raised by the host, not as a timeout or a lost
    // connection.
    EXPECT_EQ(pick.error().name(), QLatin1String(kHostErrorName));
    EXPECT_EQ(host.strings(test_host::Commands), QStringList{QString::fromStdU16String(host::kCancelCommand)});
}

TEST_F(DBusLinkTest, PickHeldThenLetGoSelectsTheScriptedEntities) {
    host.control(test_host::PickAll);
    // The two settings work together: PickAll says what will be selected, HoldPick keeps the
    // answer back until the release.
    host.control(test_host::HoldPick);
    auto set = host::GetTempSelectionSet(*document);
    QDBusPendingCall pick = QDBusConnection::sessionBus().asyncCall(pickCall(), INT_MAX);
    // Nothing is selected yet. As this call waits for its answer on the connection that carried
    // the pick, it also makes sure the host has taken the pick before it is released.
    EXPECT_EQ(set->Count(), 0);
    host.control(test_host::ReleasePick);
    pick.waitForFinished();
    EXPECT_FALSE(pick.isError()) << qPrintable(pick.error().message());
    EXPECT_EQ(set->Count(), 9);
}

// One user has one pointer: while one tool waits for the user's pick, a second tool on a connection of its own is
// told why its pick cannot start, and the first pick goes on undisturbed.
TEST_F(DBusLinkTest, SecondToolPickingMeanwhileIsToldAnotherToolHoldsTheSelection) {
    host.control(test_host::PickAll);
    host.control(test_host::HoldPick);
    auto set = host::GetTempSelectionSet(*document);
    QDBusPendingCall first = QDBusConnection::sessionBus().asyncCall(pickCall(), INT_MAX);
    // Calls on one connection are answered in order: once this is, the host has taken the pick.
    EXPECT_EQ(document->FullName(), u"C:\\drawings\\table.dwg");
    ASSERT_FALSE(first.isFinished());

    // A connection under another name gets its own address on the bus, so the host sees a second
    // tool rather than another call from the first.
    const QString secondName = QStringLiteral("second tool");
    {
        DBusAutomationServer secondServer(QDBusConnection::connectToBus(QDBusConnection::SessionBus, secondName));
        const auto secondDocument = secondServer.activeObject(host::kHostProgId)->ActiveDocument();
        // A set with its own name, so that the first tool's set stays as it is while its pick is
        // running.
        const auto secondSet = secondDocument->SelectionSets()->Add(u"ssSecond");
        try {
            secondSet->SelectOnScreen({0}, {u"TEXT,*LINE"});
            ADD_FAILURE() << "two picks ran at once";
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.message(), u"Another tool holds the host's selection: it is picking in the host now. End that "
                                   u"pick (Enter, or Escape to cancel it) and try again.");
        }
    }
    // Closed after the inner block, when the server and the objects made over this connection are
    // gone.
    QDBusConnection::disconnectFromBus(secondName);

    host.control(test_host::ReleasePick);
    first.waitForFinished();
    EXPECT_FALSE(first.isError()) << qPrintable(first.error().message());
    EXPECT_EQ(set->Count(), 9);
}

// Not a refused call, which the pick and the update may pass over, but the end of every call to come.
TEST_F(DBusLinkTest, HostKilledDuringThePickEndsTheCallAsAHostThatIsGone) {
    host.control(test_host::DieInPick);
    auto set = host::GetTempSelectionSet(*document);
    EXPECT_THROW(set->SelectOnScreen({0}, {u"TEXT,*LINE"}), host::HostGone);
    // The failure lasts: a later call on the same set reports the lost host again, while asking
    // whether a host is running simply gives false.
    EXPECT_THROW(set->Count(), host::HostGone);
    EXPECT_FALSE(server.hasActiveObject(host::kHostProgId));
}

TEST_F(DBusLinkTest, SecondHostCannotTakeTheBusName) {
    host::memory::MemoryDrawing drawing;
    const auto application = host::memory::makeApplication(drawing, 0);
    // The fixture's host already owns the name. This service is complete in itself, so the taken
    // name is the one thing that can stop it.
    standin::dbus::AutomationService second(*application);
    QString error;
    EXPECT_FALSE(second.start(QDBusConnection::sessionBus(), &error));
    EXPECT_TRUE(error.contains(kHostName)) << qPrintable(error);
}

TEST(DBusProgIdTest, ProgIdsNameBusServices) {
    struct Case {
        const char16_t* progId;
        bool valid;
    } cases[] = {
        {u"BricscadApp.AcadApplication", true},
        {u"AcadApplication", false},
        {u"Bricscad App.AcadApplication", false},
        {u"BricscadApp..AcadApplication", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!busNameForProgId(c.progId).isEmpty(), c.valid) << toUtf8(c.progId);
    }
    DBusAutomationServer server;
    // No host runs in this test. A ProgID that cannot be a bus name is an error even when just
    // asking; a proper one without a host gives false, and fails when the object itself is wanted.
    EXPECT_THROW(server.hasActiveObject(u"Not a ProgID"), host::HostError);
    EXPECT_FALSE(server.hasActiveObject(host::kHostProgId));
    EXPECT_THROW(server.activeObject(host::kHostProgId), host::HostError);
}

} // namespace
} // namespace qv::testing
