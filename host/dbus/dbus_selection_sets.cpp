/*
 * Looks up or creates selection sets in the host and wraps the name that comes back in a
 * DBusSelectionSet sharing this object's link.
 */
#include "host/dbus/dbus_selection_sets.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_selection_set.h"

namespace qv::host::dbus {

int DBusSelectionSets::Count() {
    return link_->call(selection_sets::Count, {}).at(0).toInt();
}

std::unique_ptr<SelectionSet> DBusSelectionSets::Item(int index) {
    const QString name = link_->call(selection_sets::Item, {index}).at(0).toString();
    return std::make_unique<DBusSelectionSet>(link_, name);
}

std::unique_ptr<SelectionSet> DBusSelectionSets::Add(const UString& name) {
    // The new object takes the name from the host's reply, not the one passed in.
    const QString added = link_->call(selection_sets::Add, {toQString(name)}).at(0).toString();
    return std::make_unique<DBusSelectionSet>(link_, added);
}

} // namespace qv::host::dbus
