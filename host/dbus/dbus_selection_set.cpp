/*
 * Carries each operation on one selection set to the host as a call that has the set's name as its
 * first argument. Nothing the host answers is kept here, so Count and Item ask again at each use.
 * readMembers fetches a run of members in one call and leaves the unpacking to MemberColumns.
 */
#include "host/dbus/dbus_selection_set.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_entity.h"
#include "host/dbus/member_columns.h"
#include "host/host_error.h"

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
    // QVariant takes a QStringList directly, but a list of qint16 has to be wrapped with
    // fromValue.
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

std::optional<std::vector<MemberReading>> DBusSelectionSet::readMembers(int first, int count) {
    if (!link_->offers(selection_set::ReadMembers))
        return std::nullopt;
    // The kinds whose contents are wanted, sent as plain integers.
    static const QList<int> taken = {int(MemberKind::Line), int(MemberKind::Polyline), int(MemberKind::Text)};
    QVariantList reply;
    try {
        // The host may turn out not to serve the method only when it is called, so this ends in
        // the same nullopt as the check above.
        reply = link_->call(selection_set::ReadMembers, {name_, first, count, QVariant::fromValue(taken)});
    } catch (const MethodNotServed&) {
        return std::nullopt;
    }
    std::vector<MemberReading> members = MemberColumns::decode(reply);
    // Fewer members than asked for are accepted, none or too many are not: with count 100, a reply
    // of 40 passes, 0 or 101 throws. A caller must therefore ask for at least one.
    if (members.empty() || members.size() > static_cast<std::size_t>(count))
        throw HostError(u"The host gave a reading of the selection set that does not add up.");
    return members;
}

} // namespace qv::host::dbus
