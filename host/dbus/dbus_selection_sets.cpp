#include "host/dbus/dbus_selection_sets.h"

#include "host/dbus/dbus_selection_set.h"

namespace qv::host::dbus {

int DBusSelectionSets::Count() {
    return link_->call(kSelectionSets, "Count", {}, "i").at(0).toInt();
}

std::unique_ptr<SelectionSet> DBusSelectionSets::Item(int index) {
    const QString name = link_->call(kSelectionSets, "Item", {index}, "s").at(0).toString();
    return std::make_unique<DBusSelectionSet>(link_, name);
}

std::unique_ptr<SelectionSet> DBusSelectionSets::Add(const UString& name) {
    const QString added = link_->call(kSelectionSets, "Add", {toQString(name)}, "s").at(0).toString();
    return std::make_unique<DBusSelectionSet>(link_, added);
}

} // namespace qv::host::dbus
