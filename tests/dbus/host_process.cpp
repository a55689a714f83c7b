#include "tests/dbus/host_process.h"

#include "host/host_link.h"
#include "tests/dbus/test_host_control.h"

#include <QDBusConnectionInterface>
#include <QThread>

#include <stdexcept>

namespace qv::testing {

HostProcess::HostProcess(const QString& program, const QStringList& arguments)
    : link_(QDBusConnection::sessionBus(), host::dbus::busNameForProgId(host::kHostProgId)) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    // A large drawing takes a while to build; a host that cannot take the bus name exits instead.
    while (process_.waitForReadyRead(60000)) {
        if (process_.canReadLine() && process_.readLine().trimmed() == "ready")
            return;
    }
    throw std::runtime_error("the test host did not start");
}

HostProcess::~HostProcess() {
    if (process_.state() != QProcess::NotRunning)
        kill();
}

void HostProcess::kill() {
    process_.kill();
    process_.waitForFinished();
    const QString name = host::dbus::busNameForProgId(host::kHostProgId);
    for (int tries = 0; tries < 500 && QDBusConnection::sessionBus().interface()->isServiceRegistered(name); ++tries)
        QThread::msleep(10);
}

QVariantList HostProcess::control(const char* method, const QVariantList& arguments, const char* replySignature) {
    return link_.call(kTestHostControl, method, arguments, replySignature);
}

QStringList HostProcess::strings(const char* method) {
    return control(method, {}, "as").at(0).toStringList();
}

} // namespace qv::testing
