#include "standin/automation/entity_object.h"

#include "host/host_error.h"
#include "standin/automation/type_filter.h"
#include "standin/drawing/text_alignment.h"

namespace qv::standin {

standin::Entity& EntityObject::live() {
    standin::Entity* entity = drawing_.find(id_);
    if (!entity)
        throw host::HostError(u"The object was erased.");
    return *entity;
}

bool EntityObject::isType(std::u16string_view type) {
    const standin::Entity* entity = drawing_.find(id_);
    return entity && drawing_.name(entity->type) == type;
}

UString EntityObject::EntityName() {
    return automationClassName(drawing_.name(live().type));
}

host::ObjectId EntityObject::ObjectID() {
    return live().id;
}

std::unique_ptr<host::Entity> EntityObject::Copy() {
    live();
    return std::make_unique<EntityObject>(drawing_, drawing_.copy(id_));
}

void EntityObject::Delete() {
    live();
    drawing_.erase(id_);
}

void EntityObject::Update() {
    live();
    drawing_.update(id_);
}

host::Line* EntityObject::queryLine() {
    return isType(u"LINE") ? this : nullptr;
}
host::LWPolyline* EntityObject::queryPolyline() {
    return isType(u"LWPOLYLINE") ? this : nullptr;
}
host::Text* EntityObject::queryText() {
    return isType(u"TEXT") ? this : nullptr;
}

namespace {

template <class Shape>
Shape& shapeOf(standin::Entity& entity, const char16_t* what) {
    auto* shape = std::get_if<Shape>(&entity.shape);
    if (!shape)
        throw host::HostError(UString(u"The object is not a ") + what + u".");
    return *shape;
}

} // namespace

Point EntityObject::StartPoint() {
    return shapeOf<LineShape>(live(), u"line").start;
}
Point EntityObject::EndPoint() {
    return shapeOf<LineShape>(live(), u"line").end;
}
std::vector<double> EntityObject::Coordinates() {
    return shapeOf<PolylineShape>(live(), u"polyline").coordinates;
}
bool EntityObject::Closed() {
    return shapeOf<PolylineShape>(live(), u"polyline").closed;
}

TextShape& EntityObject::text() {
    return shapeOf<TextShape>(live(), u"text");
}

UString EntityObject::TextString() {
    return text().value;
}

void EntityObject::setTextString(const UString& value) {
    TextShape& shape = text();
    if (shape.value == value)
        return;
    shape.value = value;
    drawing_.markChanged(live());
}

int EntityObject::Alignment() {
    const TextShape& shape = text();
    return alignmentCode(shape.horizontal, shape.vertical);
}

Point EntityObject::InsertionPoint() {
    return text().insertion;
}
Point EntityObject::TextAlignmentPoint() {
    return text().alignmentPoint;
}

void EntityObject::moveText(Point TextShape::*anchor, Point TextShape::*other, const Point& value) {
    TextShape& shape = text();
    if (shape.*anchor == value)
        return;
    // A left-aligned text has no alignment point of its own; any other keeps both points in step, as the host
    // recomputes one from the other.
    if (shape.horizontal != 0 || shape.vertical != 0)
        for (std::size_t axis = 0; axis < 3; ++axis)
            (shape.*other)[axis] += value[axis] - (shape.*anchor)[axis];
    shape.*anchor = value;
    drawing_.markChanged(live());
}

void EntityObject::setInsertionPoint(const Point& value) {
    moveText(&TextShape::insertion, &TextShape::alignmentPoint, value);
}

void EntityObject::setTextAlignmentPoint(const Point& value) {
    moveText(&TextShape::alignmentPoint, &TextShape::insertion, value);
}

} // namespace qv::standin
