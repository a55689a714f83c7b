/*
 * Carries the document's operations to the host, one round trip each, and wraps what comes back in
 * objects that share the same link. Nothing read is cached, and failures of the link pass through
 * to the caller.
 */
#include "host/dbus/dbus_document.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_entity.h"
#include "host/dbus/dbus_selection_sets.h"

namespace qv::host::dbus {

UString DBusDocument::FullName() {
    return toUString(link_->call(document::FullName, {}).at(0).toString());
}

std::shared_ptr<const DocumentOpening> DBusDocument::Opening() {
    return std::make_shared<OpeningToken>(toUString(link_->call(document::Opening, {}).at(0).toString()));
}

std::unique_ptr<host::SelectionSets> DBusDocument::SelectionSets() {
    // Called for its failure alone: a host error surfaces here, before an object is handed out.
    link_->call(document::SelectionSets, {});
    return std::make_unique<DBusSelectionSets>(link_);
}

std::unique_ptr<Entity> DBusDocument::ObjectIdToObject(ObjectId id) {
    return DBusEntity::fromReply(link_, link_->call(document::ObjectIdToObject, {qlonglong(id)}));
}

void DBusDocument::Regen(int viewport) {
    link_->call(document::Regen, {viewport});
}

void DBusDocument::StartUndoMark() {
    // No record of an open mark is kept, so matching it with EndUndoMark is up to the caller, also
    // when a call in between throws.
    link_->call(document::StartUndoMark, {});
}

void DBusDocument::EndUndoMark() {
    link_->call(document::EndUndoMark, {});
}

} // namespace qv::host::dbus
