// The acquisition reading many selection set members a call, against the same acquisition one member a call: the
// same lists, log, grid and window, in a handful of round trips.
#include "host/dbus/dbus_link.h"
#include "tests/dbus/dbus_form_fixture.h"
#include "tests/dbus/host_process.h"
#include "tests/dbus/test_host_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace qv::testing {
namespace {

const QString kOneMemberACall = QStringLiteral("--one-member-a-call");
constexpr host::ObjectId kFirstId = 0x1F0;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string point(const Point& p) {
    return "(" + number(p[0]) + "," + number(p[1]) + "," + number(p[2]) + ")";
}

// Everything an acquisition leaves that the user or a later update meets.
struct Acquired {
    std::vector<UString> log;
    std::vector<std::string> lines, texts;
    std::vector<std::pair<UString, std::int64_t>> grid;
    int progress = 0;
    UString status;
    int eventTurns = 0;
    std::vector<UString> errors;
    friend bool operator==(const Acquired&, const Acquired&) = default;
};

Acquired acquired(const DBusFormFixture& remote, int eventTurns) {
    Acquired out;
    const TzarnVNTForm& form = remote.form;
    out.log = form.Memo1.Lines();
    for (const TVntLine& line : form.data.LineList)
        out.lines.push_back(point(line.st) + point(line.ed));
    for (const TVntText& text : form.data.TextList)
        out.texts.push_back(std::to_string(text.code) + " " + toUtf8(text.sText) + " " + point(text.base) + " " +
                            std::to_string(text.objID));
    for (int r = 0; r < form.StringGrid1.RowCount(); ++r)
        for (int c = 0; c < form.StringGrid1.ColCount(); ++c)
            out.grid.emplace_back(form.StringGrid1.cell(c, r), form.StringGrid1.object(c, r));
    out.progress = form.ProgressBar1.Position();
    out.status = form.StatusBar1.panel(0);
    out.eventTurns = eventTurns;
    out.errors = remote.platform.errors;
    return out;
}

// One acquisition of the whole drawing from a host started with hostArguments; prepare, when given, runs
// between a first acquisition and the one that is kept, with the host to steer.
Acquired acquire(const QStringList& hostArguments, const std::function<void(HostProcess&)>& prepare = {}) {
    HostProcess host(QV_TEST_HOST, hostArguments);
    DBusFormFixture remote;
    if (prepare) {
        host.control(test_host::PickAll);
        remote.form.dispatch([&] { remote.form.Button1Click(); });
        prepare(host);
    }
    int eventTurns = 0;
    remote.platform.onProcessMessages = [&eventTurns] { ++eventTurns; };
    host.control(test_host::PickAll);
    remote.form.dispatch([&] { remote.form.Button1Click(); });
    return acquired(remote, eventTurns);
}

TEST(MemberReadingsTest, AcquisitionIsTheSameAsOneMemberACall) {
    struct Case {
        const char* name;
        QStringList hostArguments;
    } cases[] = {
        {"closed polyline, both anchors", {QStringLiteral("--drawing"), QStringLiteral("small")}},
        {"polylines open and closed, one vertex", {QStringLiteral("--drawing"), QStringLiteral("polylines")}},
        {"classes the acquisition does not read", {QStringLiteral("--drawing"), QStringLiteral("other-kinds")}},
        {"more members than one reading holds", {QStringLiteral("35"), QStringLiteral("40")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Acquired manyACall = acquire(c.hostArguments);
        const Acquired oneACall = acquire(QStringList{kOneMemberACall} + c.hostArguments);
        ASSERT_TRUE(oneACall.errors.empty()) << toUtf8(oneACall.errors.front());
        EXPECT_FALSE(oneACall.texts.empty()) << "a table was found";
        EXPECT_EQ(manyACall.log, oneACall.log);
        EXPECT_EQ(manyACall.lines, oneACall.lines);
        EXPECT_EQ(manyACall.texts, oneACall.texts);
        EXPECT_EQ(manyACall.grid, oneACall.grid);
        EXPECT_EQ(manyACall.eventTurns, oneACall.eventTurns) << "the window's events run once per member";
        EXPECT_EQ(manyACall, oneACall);
    }
}

// A member the host cannot read ends the acquisition where reading it one call at a time would have ended it: the
// host's message in the error report after as many turns of the window's events, the window and the lists of the
// table read before as they were.
TEST(MemberReadingsTest, MemberTheHostCannotReadFailsAsItsOwnCallWould) {
    struct Case {
        const char* name;
        QStringList hostArguments;
        host::ObjectId failing;
        const char* call;
    } cases[] = {
        {"text in the middle of the only reading",
         {QStringLiteral("--drawing"), QStringLiteral("small")},
         kFirstId + 6,
         "Text.TextString"},
        {"line of the first reading",
         {QStringLiteral("--drawing"), QStringLiteral("small")},
         kFirstId + 1,
         "Line.EndPoint"},
        {"text in the second reading", {QStringLiteral("35"), QStringLiteral("40")}, kFirstId + 4100, "Text.Alignment"},
    };
    const QString message = QStringLiteral("オブジェクトはロックされた画層上にあります。");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failOn = [&](HostProcess& host) {
            host.control(test_host::FailOn, {QString::fromLatin1(c.call), qlonglong(c.failing), message});
        };
        const Acquired manyACall = acquire(c.hostArguments, failOn);
        const Acquired oneACall = acquire(QStringList{kOneMemberACall} + c.hostArguments, failOn);
        ASSERT_EQ(oneACall.errors.size(), 1u);
        EXPECT_NE(oneACall.errors[0].find(message.toStdU16String()), UString::npos) << toUtf8(oneACall.errors[0]);
        EXPECT_FALSE(oneACall.texts.empty()) << "the table read before stays";
        EXPECT_EQ(manyACall, oneACall);
    }
}

// What a pick costs beyond a pick of nothing: Count, then a reading per few thousand members.
TEST(MemberReadingsTest, AThousandPickedEntitiesTakeAtMostTenRoundTrips) {
    HostProcess host(QV_TEST_HOST, {QStringLiteral("13"), QStringLiteral("25")});
    DBusFormFixture remote;
    host.control(test_host::CancelPick);
    quint64 before = host::dbus::DBusLink::roundTrips();
    remote.form.Button1Click();
    const quint64 nothingPicked = host::dbus::DBusLink::roundTrips() - before;

    host.control(test_host::PickAll);
    before = host::dbus::DBusLink::roundTrips();
    remote.form.Button1Click();
    const quint64 allPicked = host::dbus::DBusLink::roundTrips() - before;
    ASSERT_EQ(remote.form.Memo1.Lines().front(), u"Select = 1013");
    EXPECT_LE((allPicked - nothingPicked) * 1000, 10u * 1013) << allPicked - nothingPicked << " round trips";
    EXPECT_TRUE(remote.platform.errors.empty());
}

// A host that predates the reading is asked for it once a command, then read member by member.
TEST(MemberReadingsTest, HostWithoutTheReadingIsReadOneMemberACall) {
    HostProcess host(QV_TEST_HOST, {kOneMemberACall});
    DBusFormFixture remote;
    const auto callsTaken = [&host] { return host.control(test_host::CallsTaken).at(0).toULongLong(); };
    host.control(test_host::CancelPick);
    quint64 taken = callsTaken();
    quint64 sent = host::dbus::DBusLink::roundTrips();
    remote.form.Button1Click();
    const quint64 nothingSent = host::dbus::DBusLink::roundTrips() - sent;
    const quint64 nothingTaken = callsTaken() - taken;

    host.control(test_host::PickAll);
    taken = callsTaken();
    sent = host::dbus::DBusLink::roundTrips();
    remote.form.Button1Click();
    const quint64 allSent = host::dbus::DBusLink::roundTrips() - sent;
    const quint64 allTaken = callsTaken() - taken;
    ASSERT_EQ(remote.form.Memo1.Lines().front(), u"Select = 9");
    // The entity reference carries its class and id; one more call reads everything else of it.
    EXPECT_EQ(allTaken - nothingTaken, 2u * 9) << "Item and one reading per entity";
    EXPECT_EQ(allSent - nothingSent, 2u * 9 + 1) << "and the one refused ask for many members";
    EXPECT_TRUE(remote.platform.errors.empty());
}

} // namespace
} // namespace qv::testing
