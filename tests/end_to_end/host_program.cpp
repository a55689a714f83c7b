/*
 * Starts the host program as a child process and ends it, using the presence of its bus name as
 * the sign that it is serving. The constructor returns once the name is registered, and kill
 * returns once it is released or the wait runs out. The destructor goes the same way unless the
 * process has already ended, so hosts started one after another do not meet over the name.
 */
#include "tests/end_to_end/host_program.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_link.h"

#include <QDBusConnectionInterface>
#include <QThread>

#include <stdexcept>

namespace qv::testing {

namespace {

bool hostServes() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        host::dbus::busNameForProgId(host::kHostProgId));
}

} // namespace

HostProgram::HostProgram(const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QStringLiteral(QV_HOST_PROGRAM), arguments);
    // Waiting on the process notices at once when it exits instead (an unreadable drawing, a bus name taken).
    for (int tries = 0; tries < 3000 && !hostServes(); ++tries) {
        // This wait is also the pause between two looks at the bus: 3000 rounds of 10 ms give the
        // host about 30 seconds.
        if (process_.waitForFinished(10))
            break;
    }
    if (!hostServes())
        throw std::runtime_error("the host program did not start serving the bus");
}

HostProgram::~HostProgram() {
    if (process_.state() != QProcess::NotRunning)
        kill();
}

void HostProgram::kill() {
    process_.kill();
    process_.waitForFinished();
    // The bus may drop the name a little after the process has ended. Without this wait, of about
    // 5 seconds at most, the next host could find its name still taken.
    for (int tries = 0; tries < 500 && hostServes(); ++tries)
        QThread::msleep(10);
}

} // namespace qv::testing
