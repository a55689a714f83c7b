#include "host/dbus/dbus_selection_set.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_entity.h"

#include <QStringList>

namespace qv::host::dbus {

UString DBusSelectionSet::Name() {
    return toUString(link_->call(selection_set::Name, {name_}).at(0).toString());
}

void DBusSelectionSet::Clear() {
    link_->call(selection_set::Clear, {name_});
}

void DBusSelectionSet::Delete() {
    link_->call(selection_set::Delete, {name_});
}

void DBusSelectionSet::SelectOnScreen(const std::vector<std::int16_t>& filterTypes,
                                      const std::vector<UString>& filterData) {
    const QList<qint16> types(filterTypes.begin(), filterTypes.end());
    QStringList data;
    for (const UString& item : filterData)
        data.append(toQString(item));
    link_->callWaitingForUser(selection_set::SelectOnScreen, {name_, QVariant::fromValue(types), data});
}

int DBusSelectionSet::Count() {
    return link_->call(selection_set::Count, {name_}).at(0).toInt();
}

std::unique_ptr<Entity> DBusSelectionSet::Item(int index) {
    return DBusEntity::fromReply(link_, link_->call(selection_set::Item, {name_, index}));
}

} // namespace qv::host::dbus
