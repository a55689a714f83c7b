#include "standin/automation/entity_object.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"
#include "standin/automation/block_objects.h"
#include "standin/automation/type_filter.h"
#include "standin/drawing/bounds.h"
#include "standin/drawing/text_alignment.h"

#include <cmath>

namespace qv::standin {

namespace {

// Far beyond any drawing, and far enough from the largest double that what the host derives from two coordinates
// (a carried point moved by a difference, a drawing's extents) stays finite: the drawing must still save as DXF
// that reads back.
constexpr double kLargestCoordinate = 1e100;

// Refuses a point the drawing could not hold, as the host refuses an invalid argument, before anything changes.
void requireDrawable(const Point& point) {
    for (double coordinate : point)
        if (!std::isfinite(coordinate) || std::fabs(coordinate) > kLargestCoordinate)
            throw host::HostError(u"The point is not a valid coordinate.");
}

} // namespace

standin::Entity& EntityObject::live() {
    standin::Entity* entity = drawing_.find(id_);
    if (!entity)
        throw host::HostError(u"The object was erased.");
    return *entity;
}

bool EntityObject::isType(std::u16string_view type) {
    const standin::Entity* entity = drawing_.find(id_);
    return entity && drawing_.typeName(*entity) == type;
}

UString EntityObject::EntityName() {
    return automationClassName(drawing_.typeName(live()));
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
host::MText* EntityObject::queryMText() {
    return isMText() ? this : nullptr;
}

host::BlockReference* EntityObject::queryBlockReference() {
    const standin::Entity* entity = drawing_.find(id_);
    if (!entity || entity->kind != ShapeKind::Insert)
        return nullptr;
    if (!reference_)
        reference_ = std::make_unique<BlockReferenceView>(drawing_, id_);
    return reference_.get();
}

host::Table* EntityObject::queryTable() {
    return drawing_.find(id_) && drawing_.table(id_) ? &table_ : nullptr;
}

bool EntityObject::isMText() {
    const standin::Entity* entity = drawing_.find(id_);
    return entity && entity->kind == ShapeKind::MText;
}

namespace {

template <class Wanted>
Wanted shapeOf(const Drawing& drawing, const standin::Entity& entity, const char16_t* what) {
    Shape shape = drawing.shape(entity);
    auto* wanted = std::get_if<Wanted>(&shape);
    if (!wanted)
        throw host::HostError(UString(u"The object is not a ") + what + u".");
    return std::move(*wanted);
}

} // namespace

Point EntityObject::StartPoint() {
    return shapeOf<LineShape>(drawing_, live(), u"line").start;
}
Point EntityObject::EndPoint() {
    return shapeOf<LineShape>(drawing_, live(), u"line").end;
}
std::vector<double> EntityObject::Coordinates() {
    return shapeOf<PolylineShape>(drawing_, live(), u"polyline").coordinates;
}
bool EntityObject::Closed() {
    return shapeOf<PolylineShape>(drawing_, live(), u"polyline").closed;
}

TextShape EntityObject::text() {
    return shapeOf<TextShape>(drawing_, live(), u"text");
}

MTextShape EntityObject::mtext() {
    return shapeOf<MTextShape>(drawing_, live(), u"paragraph text");
}

void EntityObject::setMText(const MTextShape& shape) {
    standin::Entity& entity = live();
    drawing_.setMText(entity, shape);
    drawing_.markChanged(entity);
}

int EntityObject::AttachmentPoint() {
    return mtext().attachment;
}
double EntityObject::Width() {
    return mtext().width;
}
double EntityObject::Height() {
    return mtext().height;
}

void EntityObject::setText(const TextShape& shape) {
    standin::Entity& entity = live();
    drawing_.setText(entity, shape);
    drawing_.markChanged(entity);
}

UString EntityObject::TextString() {
    if (isMText())
        return mtext().content;
    return text().value;
}

// The host keeps the point a text is positioned by and works the other one out from the width of the new text:
// a right-aligned text's insertion point moves left as the text grows.
void EntityObject::setTextString(const UString& value) {
    // A paragraph text stays where its attachment point is, whatever its content.
    if (isMText()) {
        MTextShape paragraph = mtext();
        if (paragraph.content != value) {
            paragraph.content = value;
            setMText(paragraph);
        }
        return;
    }
    TextShape shape = text();
    if (shape.value == value)
        return;
    const bool carried = placedByAlignmentPoint(alignmentCode(shape.horizontal, shape.vertical));
    const Point startBefore = carried ? baselineStart(shape) : Point{};
    shape.value = value;
    if (carried) {
        const Point startAfter = baselineStart(shape);
        for (std::size_t axis = 0; axis < 2; ++axis)
            shape.insertion[axis] += startAfter[axis] - startBefore[axis];
    }
    setText(shape);
}

void EntityObject::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    const Shape shape = isMText() ? Shape(mtext()) : Shape(text());
    const std::optional<Box> box = boundsOf(shape);
    if (!box)
        throw host::HostError(u"The text has no extent.");
    const double z = isMText() ? std::get<MTextShape>(shape).insertion[2] : std::get<TextShape>(shape).insertion[2];
    minPoint = {box->minX, box->minY, z};
    maxPoint = {box->maxX, box->maxY, z};
}

int EntityObject::Alignment() {
    const TextShape shape = text();
    return alignmentCode(shape.horizontal, shape.vertical);
}

Point EntityObject::InsertionPoint() {
    if (isMText())
        return mtext().insertion;
    return text().insertion;
}

Point EntityObject::TextAlignmentPoint() {
    const TextShape shape = text();
    // A left text's group 11 is whatever its writer left there; the host reports no alignment point for it.
    return host::alignmentPointPositions(alignmentCode(shape.horizontal, shape.vertical)) ? shape.alignmentPoint
                                                                                          : Point{};
}

// The host's rules (host/text_position_rules.h): a write to the property that does not position the text's
// alignment is ignored, as the real host ignores it.
void EntityObject::setInsertionPoint(const Point& value) {
    requireDrawable(value);
    if (isMText()) {
        MTextShape paragraph = mtext();
        if (paragraph.insertion != value) {
            paragraph.insertion = value;
            setMText(paragraph);
        }
        return;
    }
    const TextShape shape = text();
    if (host::insertionPointPositions(alignmentCode(shape.horizontal, shape.vertical)))
        movePoint(&TextShape::insertion, value, nullptr);
}

void EntityObject::setTextAlignmentPoint(const Point& value) {
    requireDrawable(value);
    const TextShape shape = text();
    const int code = alignmentCode(shape.horizontal, shape.vertical);
    if (!host::alignmentPointPositions(code))
        return;
    // A text carried by its alignment point keeps its shape: the host recomputes the insertion point with it.
    // Aligned and fit texts are stretched between the two points, so that point moves alone.
    movePoint(&TextShape::alignmentPoint, value, host::spansBothPoints(code) ? nullptr : &TextShape::insertion);
}

void EntityObject::movePoint(Point TextShape::*point, const Point& value, Point TextShape::*carried) {
    TextShape shape = text();
    if (shape.*point == value)
        return;
    if (carried)
        for (std::size_t axis = 0; axis < 3; ++axis)
            (shape.*carried)[axis] += value[axis] - (shape.*point)[axis];
    shape.*point = value;
    setText(shape);
}

} // namespace qv::standin
