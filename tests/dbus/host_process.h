#pragma once
// A host program run as a process of its own; the test host can be steered through its control object.
#include "host/dbus/dbus_link.h"

#include <QProcess>
#include <QStringList>

namespace qv::testing {

class HostProcess {
public:
    // Starts the host and returns once it serves the bus; throws std::runtime_error when it does not.
    explicit HostProcess(const QString& program, const QStringList& arguments = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Kills the host at once, as a crash would, and returns when the bus has let its name go.
    void kill();
    // Stops the host process where it is (SIGSTOP), as a host that hangs: it keeps its bus name and takes calls
    // but answers none, until it is let go on (SIGCONT) and answers what it was sent meanwhile.
    void freeze();
    void thaw();

    QVariantList control(const host::dbus::Method& method, const QVariantList& arguments = {});
    QStringList strings(const host::dbus::Method& method);

private:
    QProcess process_;
    host::dbus::DBusLink link_;
};

} // namespace qv::testing
