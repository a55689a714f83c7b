#pragma once
// Drives a running stand-in host through its controls on the session bus. Every call throws host::HostError
// with the host's reason when it fails or no host serves the bus.
#include "host/dbus/dbus_link.h"
#include "standin/app/view_transform.h"

namespace qv::standin {

class HostControlClient {
public:
    explicit HostControlClient(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void pickWindow(DrawingPoint from, DrawingPoint to) const;
    void escapeEveryPick() const;
    void save() const;
    void saveAs(const QString& path) const;
    void undo() const;
    void screenshot(const QString& path) const;
    void showLayout(const QString& name) const;

private:
    host::dbus::DBusLink link_;
};

} // namespace qv::standin
