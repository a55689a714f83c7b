/*
 * Turns calls on an entity and its views into blocking round trips on the shared link, and
 * converts the replies into the caller's types. The call helpers put the ObjectID in front of a
 * method's own arguments, and fromReply builds a new entity from a reply that carries a reference.
 * Properties read here are not kept, so two getters may see the drawing at different moments,
 * whereas the read methods take their values from one reply. Errors thrown by the link pass
 * through uncaught; malformed points and attribute lists add a HostError of their own.
 */
#include "host/dbus/dbus_entity.h"

#include "host/dbus/automation_methods.h"
#include "host/host_error.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace qv::host::dbus {

// Expects the ObjectID, the EntityView bits and the class name in this order. A reply of 71, 36
// and a name gives entity 71 with the text (4) and attribute (32) views.
std::unique_ptr<Entity> DBusEntity::fromReply(std::shared_ptr<const DBusLink> link, const QVariantList& reply) {
    return std::make_unique<DBusEntity>(std::move(link), reply.at(0).toLongLong(), reply.at(1).toInt(),
                                        toUString(reply.at(2).toString()));
}

QVariantList DBusEntity::call(const Method& method, const QVariantList& more) const {
    // The id always goes first, so an argument list {x} leaves as {id, x}. The cast gives the
    // variant a type that Qt marshals as a signed 64-bit integer.
    return link_->call(method, QVariantList{qlonglong(id_)} + more);
}

namespace {

Point pointFromReply(const QVariant& value) {
    // An array of doubles arrives as a QDBusArgument still to be unpacked, hence qdbus_cast. A
    // D-Bus signature says nothing of an array's length, so the link's signature check cannot
    // replace the count made here.
    const auto point = pointFromWire(qdbus_cast<QList<double>>(value));
    if (!point)
        throw HostError(u"The host gave a point without three coordinates.");
    return *point;
}

} // namespace

Point DBusEntity::pointCall(const Method& method) const {
    return pointFromReply(call(method).at(0));
}

std::unique_ptr<Entity> DBusEntity::Copy() {
    // The reply is the copy's own reference: the new object has its own id and view bits and
    // shares only the link.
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

LineReading DBusEntity::readLine() {
    // Both ends come from one reply, which saves a round trip over StartPoint and EndPoint and
    // keeps the pair consistent.
    const QVariantList reply = call(line::Read);
    return {pointFromReply(reply.at(0)), pointFromReply(reply.at(1))};
}

std::vector<double> DBusEntity::Coordinates() {
    // The list is passed on flat, in the host's order and at whatever length it has, empty
    // included; grouping the numbers is left to the caller.
    const QList<double> values = qdbus_cast<QList<double>>(call(polyline::Coordinates).at(0));
    return {values.begin(), values.end()};
}

bool DBusEntity::Closed() {
    return call(polyline::Closed).at(0).toBool();
}

PolylineReading DBusEntity::readPolyline() {
    const QVariantList reply = call(polyline::Read);
    const QList<double> values = qdbus_cast<QList<double>>(reply.at(0));
    return {{values.begin(), values.end()}, reply.at(1).toBool()};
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
    // fromValue packs the whole list into one variant, so the point travels as a single array
    // argument: (1, 2, 0) for entity 71 goes out as {71, [1, 2, 0]}.
    call(text::SetInsertionPoint, {QVariant::fromValue(toWire(value))});
}

Point DBusEntity::TextAlignmentPoint() {
    return pointCall(text::TextAlignmentPoint);
}

void DBusEntity::setTextAlignmentPoint(const Point& value) {
    call(text::SetTextAlignmentPoint, {QVariant::fromValue(toWire(value))});
}

void DBusEntity::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    // A failed call throws before either output is written.
    const QVariantList reply = call(text::GetBoundingBox);
    minPoint = pointFromReply(reply.at(0));
    maxPoint = pointFromReply(reply.at(1));
}

TextReading DBusEntity::readText() {
    const QVariantList reply = call(text::Read);
    // The positions must follow the order of the method's reply signature, and the values the
    // order of TextReading's fields; a change to one has to be made in the other.
    return {reply.at(0).toInt(), toUString(reply.at(1).toString()), pointFromReply(reply.at(2))};
}

QVariantList DBusMText::call(const Method& method, const QVariantList& more) const {
    // Same convention as DBusEntity::call, but the methods below pass mtext descriptions, so a
    // TextString asked of this view is a different host method from the one asked of the entity.
    return link_->call(method, QVariantList{qlonglong(id_)} + more);
}

UString DBusMText::TextString() {
    return toUString(call(mtext::TextString).at(0).toString());
}

void DBusMText::setTextString(const UString& value) {
    call(mtext::SetTextString, {toQString(value)});
}

Point DBusMText::InsertionPoint() {
    return pointFromReply(call(mtext::InsertionPoint).at(0));
}

void DBusMText::setInsertionPoint(const Point& value) {
    call(mtext::SetInsertionPoint, {QVariant::fromValue(toWire(value))});
}

int DBusMText::AttachmentPoint() {
    return call(mtext::AttachmentPoint).at(0).toInt();
}

double DBusMText::Width() {
    return call(mtext::Width).at(0).toDouble();
}

double DBusMText::Height() {
    return call(mtext::Height).at(0).toDouble();
}

void DBusMText::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    const QVariantList reply = call(mtext::GetBoundingBox);
    minPoint = pointFromReply(reply.at(0));
    maxPoint = pointFromReply(reply.at(1));
}

MTextReading DBusMText::readMText() {
    const QVariantList reply = call(mtext::Read);
    return {reply.at(0).toInt(), toUString(reply.at(1).toString()), pointFromReply(reply.at(2))};
}

namespace {

// A block definition on the wire, named by the reference that draws it.
class DBusBlock : public Block {
public:
    // The id kept here is the block reference's, not one of the definition itself; it goes out
    // with every call of this class.
    DBusBlock(std::shared_ptr<const DBusLink> link, ObjectId reference) : link_(std::move(link)), id_(reference) {}

    UString Name() override { return toUString(call(block::Name).at(0).toString()); }
    Point Origin() override { return pointFromReply(call(block::Origin).at(0)); }
    int Count() override { return call(block::Count).at(0).toInt(); }
    std::unique_ptr<Entity> Item(int index) override {
        // Item 3 reached through reference 71 goes out as {71, 3}. Each item costs a round trip
        // and comes back as an entity with its own id.
        return DBusEntity::fromReply(link_, call(block::Item, {index}));
    }

private:
    QVariantList call(const Method& method, const QVariantList& more = {}) const {
        return link_->call(method, QVariantList{qlonglong(id_)} + more);
    }

    std::shared_ptr<const DBusLink> link_;
    ObjectId id_;
};

} // namespace

double DBusBlockReference::number(const Method& method) const {
    // Serves the three scale factors and the rotation, and passes the double on as the host gives
    // it, with no conversion of the angle.
    return link_->call(method, {qlonglong(id_)}).at(0).toDouble();
}

UString DBusBlockReference::Name() {
    return toUString(link_->call(block_reference::Name, {qlonglong(id_)}).at(0).toString());
}

Point DBusBlockReference::InsertionPoint() {
    return pointFromReply(link_->call(block_reference::InsertionPoint, {qlonglong(id_)}).at(0));
}

double DBusBlockReference::XScaleFactor() {
    return number(block_reference::XScaleFactor);
}
double DBusBlockReference::YScaleFactor() {
    return number(block_reference::YScaleFactor);
}
double DBusBlockReference::ZScaleFactor() {
    return number(block_reference::ZScaleFactor);
}
double DBusBlockReference::Rotation() {
    return number(block_reference::Rotation);
}

std::vector<std::unique_ptr<Entity>> DBusBlockReference::GetAttributes() {
    // One reply brings all attributes as three parallel columns, so building the entities needs no
    // further calls. Ids {71, 72} with views {32, 36} give two attributes, of which only 72 also
    // offers the text view.
    const QVariantList reply = link_->call(block_reference::GetAttributes, {qlonglong(id_)});
    const auto ids = qdbus_cast<QList<qlonglong>>(reply.at(0));
    const auto views = qdbus_cast<QList<int>>(reply.at(1));
    const QStringList names = reply.at(2).toStringList();
    // The loop indexes all three lists by the length of ids, so a shorter column would be read
    // past its end. Three empty columns pass and give an empty vector.
    if (views.size() != ids.size() || names.size() != ids.size())
        throw HostError(u"The host gave attributes of unequal columns.");
    std::vector<std::unique_ptr<Entity>> attributes;
    for (qsizetype i = 0; i < ids.size(); ++i)
        attributes.push_back(std::make_unique<DBusEntity>(link_, ids[i], views[i], toUString(names[i])));
    return attributes;
}

std::unique_ptr<Block> DBusBlockReference::Definition() {
    // The host names the definition by this reference; asking for its name checks that there is one.
    auto block = std::make_unique<DBusBlock>(link_, id_);
    // The name is dropped. If the call throws, the unique_ptr frees the block and the caller
    // receives none.
    block->Name();
    return block;
}

UString DBusAttribute::TagString() {
    return toUString(link_->call(attribute::TagString, {qlonglong(id_)}).at(0).toString());
}

bool DBusAttribute::Invisible() {
    // Asked anew each time, so a change made in the drawing shows on the next call.
    return link_->call(attribute::Invisible, {qlonglong(id_)}).at(0).toBool();
}

} // namespace qv::host::dbus
