#include "host/dbus/dbus_entity.h"

#include "host/host_error.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace qv::host::dbus {

std::unique_ptr<Entity> DBusEntity::fromReply(std::shared_ptr<const DBusLink> link, const QVariantList& reply) {
    return std::make_unique<DBusEntity>(std::move(link), reply.at(0).toLongLong(), reply.at(1).toInt());
}

QVariantList DBusEntity::call(const ObjectAddress& object, const char* method, const char* replySignature,
                              const QVariantList& more) const {
    return link_->call(object, method, QVariantList{qlonglong(id_)} + more, replySignature);
}

Point DBusEntity::pointCall(const ObjectAddress& object, const char* method) const {
    const auto point = pointFromWire(qdbus_cast<QList<double>>(call(object, method, "ad").at(0)));
    if (!point)
        throw HostError(u"The host gave a point without three coordinates.");
    return *point;
}

UString DBusEntity::EntityName() {
    return toUString(call(kEntity, "EntityName", "s").at(0).toString());
}

ObjectId DBusEntity::ObjectID() {
    return call(kEntity, "ObjectID", "x").at(0).toLongLong();
}

std::unique_ptr<Entity> DBusEntity::Copy() {
    return fromReply(link_, call(kEntity, "Copy", "xi"));
}

void DBusEntity::Delete() {
    call(kEntity, "Delete", "");
}

void DBusEntity::Update() {
    call(kEntity, "Update", "");
}

Point DBusEntity::StartPoint() {
    return pointCall(kLine, "StartPoint");
}

Point DBusEntity::EndPoint() {
    return pointCall(kLine, "EndPoint");
}

std::vector<double> DBusEntity::Coordinates() {
    const QList<double> values = qdbus_cast<QList<double>>(call(kPolyline, "Coordinates", "ad").at(0));
    return {values.begin(), values.end()};
}

bool DBusEntity::Closed() {
    return call(kPolyline, "Closed", "b").at(0).toBool();
}

UString DBusEntity::TextString() {
    return toUString(call(kText, "TextString", "s").at(0).toString());
}

void DBusEntity::setTextString(const UString& value) {
    call(kText, "SetTextString", "", {toQString(value)});
}

int DBusEntity::Alignment() {
    return call(kText, "Alignment", "i").at(0).toInt();
}

Point DBusEntity::InsertionPoint() {
    return pointCall(kText, "InsertionPoint");
}

void DBusEntity::setInsertionPoint(const Point& value) {
    call(kText, "SetInsertionPoint", "", {QVariant::fromValue(toWire(value))});
}

Point DBusEntity::TextAlignmentPoint() {
    return pointCall(kText, "TextAlignmentPoint");
}

void DBusEntity::setTextAlignmentPoint(const Point& value) {
    call(kText, "SetTextAlignmentPoint", "", {QVariant::fromValue(toWire(value))});
}

} // namespace qv::host::dbus
