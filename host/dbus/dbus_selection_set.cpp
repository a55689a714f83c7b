#include "host/dbus/dbus_selection_set.h"

#include "host/dbus/dbus_entity.h"

#include <QStringList>

namespace qv::host::dbus {

UString DBusSelectionSet::Name() {
    return toUString(link_->call(kSelectionSet, "Name", {name_}, "s").at(0).toString());
}

void DBusSelectionSet::Clear() {
    link_->call(kSelectionSet, "Clear", {name_}, "");
}

void DBusSelectionSet::Delete() {
    link_->call(kSelectionSet, "Delete", {name_}, "");
}

void DBusSelectionSet::SelectOnScreen(const std::vector<std::int16_t>& filterTypes,
                                      const std::vector<UString>& filterData) {
    const QList<qint16> types(filterTypes.begin(), filterTypes.end());
    QStringList data;
    for (const UString& item : filterData)
        data.append(toQString(item));
    link_->call(kSelectionSet, "SelectOnScreen", {name_, QVariant::fromValue(types), data}, "", DBusLink::kNoTimeout);
}

int DBusSelectionSet::Count() {
    return link_->call(kSelectionSet, "Count", {name_}, "i").at(0).toInt();
}

std::unique_ptr<Entity> DBusSelectionSet::Item(int index) {
    return DBusEntity::fromReply(link_, link_->call(kSelectionSet, "Item", {name_, index}, "xi"));
}

} // namespace qv::host::dbus
