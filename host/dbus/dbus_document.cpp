#include "host/dbus/dbus_document.h"

#include "host/dbus/dbus_entity.h"
#include "host/dbus/dbus_selection_sets.h"

namespace qv::host::dbus {

UString DBusDocument::FullName() {
    return toUString(link_->call(kDocument, "FullName", {}, "s").at(0).toString());
}

std::unique_ptr<host::SelectionSets> DBusDocument::SelectionSets() {
    link_->call(kDocument, "SelectionSets", {}, "");
    return std::make_unique<DBusSelectionSets>(link_);
}

std::unique_ptr<Entity> DBusDocument::ObjectIdToObject(ObjectId id) {
    return DBusEntity::fromReply(link_, link_->call(kDocument, "ObjectIdToObject", {qlonglong(id)}, "xi"));
}

void DBusDocument::Regen(int viewport) {
    link_->call(kDocument, "Regen", {viewport}, "");
}

} // namespace qv::host::dbus
