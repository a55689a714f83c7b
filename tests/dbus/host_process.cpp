#include "tests/dbus/host_process.h"

#include "host/host_link.h"
#include "tests/dbus/test_host_control.h"

#include <QDBusConnectionInterface>
#include <QThread>

#include <signal.h>

#include <stdexcept>

namespace qv::testing {

namespace {

bool hostServesBus() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        host::dbus::busNameForProgId(host::kHostProgId));
}

} // namespace

HostProcess::HostProcess(const QString& program, const QStringList& arguments)
    : link_(QDBusConnection::sessionBus(), host::dbus::busNameForProgId(host::kHostProgId)) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(program, arguments);
    // A host takes its bus name once it serves everything. A large drawing takes a while to build or read; a host
    // that cannot take the name exits instead, which waiting on the process notices at once.
    for (int tries = 0; tries < 6000 && !hostServesBus(); ++tries) {
        if (process_.waitForFinished(10))
            break;
    }
    if (!hostServesBus())
        throw std::runtime_error("the host did not start serving the bus");
}

HostProcess::~HostProcess() {
    if (process_.state() != QProcess::NotRunning) {
        thaw();
        kill();
    }
}

void HostProcess::kill() {
    process_.kill();
    process_.waitForFinished();
    for (int tries = 0; tries < 500 && hostServesBus(); ++tries)
        QThread::msleep(10);
}

void HostProcess::freeze() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void HostProcess::thaw() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

QVariantList HostProcess::control(const host::dbus::Method& method, const QVariantList& arguments) {
    return link_.call(method, arguments);
}

QStringList HostProcess::strings(const host::dbus::Method& method) {
    return control(method).at(0).toStringList();
}

} // namespace qv::testing
