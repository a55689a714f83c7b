// Acquisition and update of a large table through the real bus link, the host in a process of its own, against
// the same round with the host in process. Prints the figures. Run it on a bus of its own:
//   dbus-run-session -- build/dev/bench/dbus_link_bench [ROWS COLS]
// The host round trips are the floor; what the tool adds on top of them is its share of the time. The acquisition
// runs twice over the bus: reading the picked members many a call, and one member a call from a host that does
// not offer the reading, to compare with.
#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_link.h"
#include "host/host_link.h"
#include "tests/dbus/dbus_form_fixture.h"
#include "tests/dbus/host_process.h"
#include "tests/dbus/test_drawings.h"
#include "tests/dbus/test_host_control.h"
#include "tests/support/form_fixture.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using namespace qv;

struct Times {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of this process's processor time
};

template <class Body>
Times timed(Body body) {
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    body();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count(),
            double(std::clock() - cpu0) / CLOCKS_PER_SEC};
}

// Every text gets a new text: the update rewrites them all.
void editAllTexts(TzarnVNTForm& form) {
    for (int r = 1; r < form.StringGrid1.RowCount(); ++r)
        for (int c = 1; c < form.StringGrid1.ColCount(); ++c)
            if (form.StringGrid1.object(c, r) != 0)
                form.StringGrid1.setCell(c, r, form.StringGrid1.cell(c, r) + u"'");
}

struct Round {
    Times acquisition, update;
    std::size_t acquisitionCalls = 0, updateCalls = 0;
    // Calls the tool sent during the acquisition, counted by its own end of the link.
    std::size_t acquisitionRoundTrips = 0;
    std::vector<UString> log;
};

// The calls are counted in a run of their own: keeping the record would be counted as the tool's time.
Round inProcess(int rows, int cols, bool countCalls) {
    auto fx = std::make_unique<testing::FormFixture>();
    fx->drawing.recordCalls = countCalls;
    testing::drawLargeTable(fx->drawing, rows, cols);
    fx->drawing.scriptPick(fx->drawing.ids());
    Round round;
    round.acquisition = timed([&] { fx->form.Button1Click(); });
    round.acquisitionCalls = fx->drawing.calls.size();
    editAllTexts(fx->form);
    round.update = timed([&] { fx->form.Button2Click(); });
    round.updateCalls = fx->drawing.calls.size() - round.acquisitionCalls;
    round.log = fx->form.Memo1.Lines();
    return round;
}

// The calls the host took are counted by the host itself.
Round overTheBus(testing::HostProcess& host) {
    testing::DBusFormFixture remote;
    host.control(testing::test_host::PickAll);
    Round round;
    const auto callsTaken = [&host] {
        return std::size_t(host.control(testing::test_host::CallsTaken).at(0).toULongLong());
    };
    const std::size_t before = callsTaken();
    const quint64 sentBefore = host::dbus::DBusLink::roundTrips();
    round.acquisition = timed([&] { remote.form.Button1Click(); });
    round.acquisitionRoundTrips = std::size_t(host::dbus::DBusLink::roundTrips() - sentBefore);
    const std::size_t afterAcquisition = callsTaken();
    round.acquisitionCalls = afterAcquisition - before;
    editAllTexts(remote.form);
    round.update = timed([&] { remote.form.Button2Click(); });
    round.updateCalls = callsTaken() - afterAcquisition;
    round.log = remote.form.Memo1.Lines();
    if (!remote.platform.errors.empty())
        std::printf("error: %s\n", toUtf8(remote.platform.errors.front()).c_str());
    return round;
}

// Round trips of the lightest call there is, back to back: what the bus allows on this machine.
Times bareRoundTrips(int calls) {
    const host::dbus::DBusLink link(QDBusConnection::sessionBus(), host::dbus::busNameForProgId(host::kHostProgId));
    return timed([&] {
        for (int i = 0; i < calls; ++i)
            link.call(host::dbus::document::FullName, {});
    });
}

// Processor time is this process's, all threads: the tool and its end of the bus link.
void print(const char* what, std::size_t calls, std::size_t localCalls, const Times& local, const Times& bus) {
    std::printf("%-12s %7zu calls  over the bus %7.2f s: %6.0f calls/s, %5.0f us of processor time a call\n"
                "%-12s %7zu calls    in process %7.3f s: the tool's share %4.2f %%\n",
                what, calls, bus.wall, calls / bus.wall, 1e6 * bus.cpu / calls, "", localCalls, local.wall,
                100 * local.wall / bus.wall);
}

// The number after "Select = " in the acquisition's log.
std::size_t pickedEntities(const std::vector<UString>& log) {
    for (const UString& line : log)
        if (line.rfind(u"Select = ", 0) == 0)
            return std::stoul(toUtf8(line.substr(9)));
    return 0;
}

// The acquisition against its floor: as many bare round trips as it sent, plus the same acquisition in process.
void printAcquisition(const char* how, const Round& bus, const Round& local, const Times& bare, int bareCalls) {
    const std::size_t picked = pickedEntities(bus.log);
    const double roundTrip = bare.wall / bareCalls;
    const double floor = double(bus.acquisitionRoundTrips) * roundTrip + local.acquisition.wall;
    std::printf("acquisition, %s: %zu round trips, %.2f per 1,000 picked entities; %.3f s, %.2f x "
                "(round trips %.3f s + in process %.3f s)\n",
                how, bus.acquisitionRoundTrips, 1000.0 * double(bus.acquisitionRoundTrips) / double(picked),
                bus.acquisition.wall, bus.acquisition.wall / floor, double(bus.acquisitionRoundTrips) * roundTrip,
                local.acquisition.wall);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 2 ? std::atoi(argv[1]) : 100;
    const int cols = argc > 2 ? std::atoi(argv[2]) : 100;

    Round local = inProcess(rows, cols, false);
    const Round counted = inProcess(rows, cols, true);
    local.acquisitionCalls = counted.acquisitionCalls;
    local.updateCalls = counted.updateCalls;
    testing::HostProcess host(QV_TEST_HOST, {QString::number(rows), QString::number(cols)});
    constexpr int kBareCalls = 10000;
    const Times bare = bareRoundTrips(kBareCalls);
    const Round bus = overTheBus(host);
    Round oneByOne;
    {
        host.kill();
        testing::HostProcess older(
            QV_TEST_HOST, {QStringLiteral("--one-member-a-call"), QString::number(rows), QString::number(cols)});
        oneByOne = overTheBus(older);
    }

    std::printf("table: %d x %d cells, %d texts, %d segments\n", rows, cols, rows * cols,
                2 * rows * cols + rows + cols);
    std::printf("bare round trips %7d calls  over the bus %7.2f s: %6.0f calls/s, %5.0f us of processor time a call\n",
                kBareCalls, bare.wall, kBareCalls / bare.wall, 1e6 * bare.cpu / kBareCalls);
    print("acquisition", bus.acquisitionCalls, local.acquisitionCalls, local.acquisition, bus.acquisition);
    const std::size_t picked = pickedEntities(bus.log);
    std::printf("%-12s %7.2f calls per picked entity over the bus, %.2f in process (%zu entities)\n", "",
                double(bus.acquisitionCalls) / picked, double(local.acquisitionCalls) / picked, picked);
    printAcquisition("one member a call", oneByOne, local, bare, kBareCalls);
    printAcquisition("many members a call", bus, local, bare, kBareCalls);
    print("update", bus.updateCalls, local.updateCalls, local.update, bus.update);
    std::printf("same log as in process: %s (%s)\n", bus.log == local.log ? "yes" : "NO",
                toUtf8(bus.log.back()).c_str());
    std::printf("same log one member a call: %s\n", oneByOne.log == local.log ? "yes" : "NO");
    return bus.log == local.log && oneByOne.log == local.log ? 0 : 1;
}
