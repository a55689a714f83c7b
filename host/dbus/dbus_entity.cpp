#include "host/dbus/dbus_entity.h"

#include "host/dbus/automation_methods.h"
#include "host/host_error.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace qv::host::dbus {

std::unique_ptr<Entity> DBusEntity::fromReply(std::shared_ptr<const DBusLink> link, const QVariantList& reply) {
    return std::make_unique<DBusEntity>(std::move(link), reply.at(0).toLongLong(), reply.at(1).toInt());
}

QVariantList DBusEntity::call(const Method& method, const QVariantList& more) const {
    return link_->call(method, QVariantList{qlonglong(id_)} + more);
}

Point DBusEntity::pointCall(const Method& method) const {
    const auto point = pointFromWire(qdbus_cast<QList<double>>(call(method).at(0)));
    if (!point)
        throw HostError(u"The host gave a point without three coordinates.");
    return *point;
}

UString DBusEntity::EntityName() {
    return toUString(call(entity::EntityName).at(0).toString());
}

ObjectId DBusEntity::ObjectID() {
    return call(entity::ObjectID).at(0).toLongLong();
}

std::unique_ptr<Entity> DBusEntity::Copy() {
    return fromReply(link_, call(entity::Copy));
}

void DBusEntity::Delete() {
    call(entity::Delete);
}

void DBusEntity::Update() {
    call(entity::Update);
}

Point DBusEntity::StartPoint() {
    return pointCall(line::StartPoint);
}

Point DBusEntity::EndPoint() {
    return pointCall(line::EndPoint);
}

std::vector<double> DBusEntity::Coordinates() {
    const QList<double> values = qdbus_cast<QList<double>>(call(polyline::Coordinates).at(0));
    return {values.begin(), values.end()};
}

bool DBusEntity::Closed() {
    return call(polyline::Closed).at(0).toBool();
}

UString DBusEntity::TextString() {
    return toUString(call(text::TextString).at(0).toString());
}

void DBusEntity::setTextString(const UString& value) {
    call(text::SetTextString, {toQString(value)});
}

int DBusEntity::Alignment() {
    return call(text::Alignment).at(0).toInt();
}

Point DBusEntity::InsertionPoint() {
    return pointCall(text::InsertionPoint);
}

void DBusEntity::setInsertionPoint(const Point& value) {
    call(text::SetInsertionPoint, {QVariant::fromValue(toWire(value))});
}

Point DBusEntity::TextAlignmentPoint() {
    return pointCall(text::TextAlignmentPoint);
}

void DBusEntity::setTextAlignmentPoint(const Point& value) {
    call(text::SetTextAlignmentPoint, {QVariant::fromValue(toWire(value))});
}

} // namespace qv::host::dbus
