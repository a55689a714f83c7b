/*
 * Sends each request as one call over the link built in the constructor, pairing a method constant
 * from host_control.h with arguments in the order of its signature.
 */
#include "standin/app/host_control_client.h"

#include "host/host_link.h"
#include "standin/app/host_control.h"

namespace qv::standin {

HostControlClient::HostControlClient(const QDBusConnection& bus)
    : link_(bus, host::dbus::busNameForProgId(host::kHostProgId)) {}

void HostControlClient::pickWindow(DrawingPoint from, DrawingPoint to) const {
    // The corners keep their order, because the host takes left to right as a window and right to
    // left as a crossing.
    link_.call(host_control::PickWindow, {from.x, from.y, to.x, to.y});
}

void HostControlClient::escapeEveryPick() const {
    link_.call(host_control::PickEscape, {});
}

void HostControlClient::save() const {
    link_.call(host_control::Save, {});
}

void HostControlClient::saveAs(const QString& path) const {
    link_.call(host_control::SaveAs, {path});
}

void HostControlClient::undo() const {
    link_.call(host_control::Undo, {});
}

void HostControlClient::screenshot(const QString& path) const {
    link_.call(host_control::Screenshot, {path});
}

void HostControlClient::showLayout(const QString& name) const {
    link_.call(host_control::ShowLayout, {name});
}

} // namespace qv::standin
