/*
 * Serves block references, their attributes and block definitions to automation callers as small
 * view objects over a drawing or its shared block table. The views store an id, or a reference to
 * a definition, and look the shape up again on each call, so an erased object is noticed at the
 * next use. A reference leads to its attributes and, by block name, to a definition; the
 * definition hands out its members, and a member that is itself a reference leads on through the
 * same table. Views into the table hold a share of it.
 */
#include "standin/automation/block_objects.h"

#include "host/host_error.h"
#include "host/text_position_rules.h"
#include "standin/drawing/bounds.h"
#include "standin/drawing/text_alignment.h"

#include <numbers>

namespace qv::standin {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The kind is tested as well as the id, since drawing.insert() is asked only for an entity that is
// an INSERT. The result refers into the drawing, so callers read from it at once and do not keep
// it.
const InsertShape& insertOf(const Drawing& drawing, EntityId id) {
    const standin::Entity* entity = drawing.find(id);
    if (!entity || entity->kind != ShapeKind::Insert)
        throw host::HostError(u"The object was erased.");
    return drawing.insert(*entity);
}

// Block names ask for a definition nobody may change: the table is the drawing's, shared and read only.
Drawing& tableDrawing(const std::shared_ptr<const BlockTable>& table) {
    // The base classes of the table's views take a mutable Drawing, which is the only reason for
    // the cast.
    return const_cast<Drawing&>(table->entities);
}

// Being noreturn, it lets an override with a return type, such as BlockMemberObject::Copy, consist
// of this call alone.
[[noreturn]] void refuseChange() {
    throw host::HostError(u"An entity of a block definition cannot be changed.");
}

} // namespace

// A null table is treated like a table that lacks the name: both end in the same error.
std::unique_ptr<host::Block> blockDefinition(const std::shared_ptr<const BlockTable>& table, const UString& name) {
    const BlockDefinition* definition = table ? table->find(name) : nullptr;
    if (!definition)
        throw host::HostError(u"The block is not defined.");
    // The definition lies inside the table, so the table is passed along to keep that reference
    // valid for the life of the object.
    return std::make_unique<BlockObject>(table, *definition);
}

// An attribute is not looked up as an entity: attributeOwner gives the id of the reference holding
// it and its index in that reference's attributes. An owner of (40, 2) means the third attribute
// of entity 40.
const AttributeShape& AttributeObject::shape() {
    const auto owner = drawing_.attributeOwner(id_);
    if (!owner)
        throw host::HostError(u"The object was erased.");
    return drawing_.insert(*drawing_.find(owner->first)).attributes[owner->second];
}

host::ObjectId AttributeObject::ObjectID() {
    // Called only for its check: it throws once the attribute is gone, so a stale id is not handed
    // out.
    shape();
    return id_;
}

std::unique_ptr<host::Entity> AttributeObject::Copy() {
    shape();
    throw host::HostError(u"An attribute is copied with its block reference only.");
}

void AttributeObject::Delete() {
    shape();
    throw host::HostError(u"An attribute is erased with its block reference only.");
}

void AttributeObject::Update() {
    shape();
    // The drawing is told to update the owning reference, because the attribute is only a part of
    // that entity.
    drawing_.update(drawing_.attributeOwner(id_)->first);
}

void AttributeObject::setTextString(const UString& value) {
    // Writing the value already held does not reach the drawing.
    if (shape().text.value != value)
        drawing_.setAttributeValue(id_, value);
}

int AttributeObject::Alignment() {
    const TextShape& text = shape().text;
    return alignmentCode(text.horizontal, text.vertical);
}

Point AttributeObject::TextAlignmentPoint() {
    const TextShape& text = shape().text;
    // Where the alignment is not positioned by this point, the caller gets the zero point instead
    // of the stored one.
    return host::alignmentPointPositions(alignmentCode(text.horizontal, text.vertical)) ? text.alignmentPoint : Point{};
}

// Only the value of an attribute is written back into the file; a move would be lost when it is saved.
void AttributeObject::setInsertionPoint(const Point&) {
    shape();
    throw host::HostError(u"An attribute is moved with its block reference only.");
}

void AttributeObject::setTextAlignmentPoint(const Point&) {
    shape();
    throw host::HostError(u"An attribute is moved with its block reference only.");
}

void AttributeObject::GetBoundingBox(Point& minPoint, Point& maxPoint) {
    const TextShape text = shape().text;
    const std::optional<Box> box = boundsOf(Shape(text));
    if (!box)
        throw host::HostError(u"The text has no extent.");
    // The box is flat, so both corners take the elevation of the insertion point.
    minPoint = {box->minX, box->minY, text.insertion[2]};
    maxPoint = {box->maxX, box->maxY, text.insertion[2]};
}

// The base is initialised before table_, so the table is still whole when tableDrawing reads it
// and is moved from only afterwards. table_ then keeps alive the drawing that the base holds by
// reference.
NestedAttributeObject::NestedAttributeObject(std::shared_ptr<const BlockTable> table, EntityId id)
    : AttributeObject(tableDrawing(table), id), table_(std::move(table)) {}

void NestedAttributeObject::setTextString(const UString&) {
    refuseChange();
}

const InsertShape& BlockReferenceView::shape() {
    return insertOf(drawing_, id_);
}

double InsertShapeView::Rotation() {
    // The shape holds degrees and the interface gives radians: 90 becomes about 1.5708.
    return radians(shape().rotation);
}

std::vector<std::unique_ptr<host::Entity>> BlockReferenceView::GetAttributes() {
    std::vector<std::unique_ptr<host::Entity>> attributes;
    for (const AttributeShape& attribute : shape().attributes)
        if (attribute.id != 0)
            attributes.push_back(std::make_unique<AttributeObject>(drawing_, attribute.id));
    return attributes;
}

std::unique_ptr<host::Block> BlockReferenceView::Definition() {
    return blockDefinition(drawing_.blocks, shape().block);
}

// The same order matters as for NestedAttributeObject: the base takes its reference into the table
// first, then the pointer is moved into the member.
BlockMemberObject::BlockMemberObject(std::shared_ptr<const BlockTable> table, EntityId id)
    : EntityObject(tableDrawing(table), id), table_(std::move(table)) {}

std::unique_ptr<host::Entity> BlockMemberObject::Copy() {
    refuseChange();
}
void BlockMemberObject::Delete() {
    refuseChange();
}
void BlockMemberObject::setTextString(const UString&) {
    refuseChange();
}
void BlockMemberObject::setInsertionPoint(const Point&) {
    refuseChange();
}
void BlockMemberObject::setTextAlignmentPoint(const Point&) {
    refuseChange();
}

// Overridden so that the nested reference resolves its block name in table_ rather than through
// the blocks of the drawing the base holds. The view is made on the first request and owned by
// this object, so the returned pointer must not outlive it.
host::BlockReference* BlockMemberObject::queryBlockReference() {
    const standin::Entity* entity = table_->entities.find(ObjectID());
    if (!entity || entity->kind != ShapeKind::Insert)
        return nullptr;
    if (!nested_)
        nested_ = std::make_unique<NestedReferenceView>(table_, entity->id);
    return nested_.get();
}

const InsertShape& NestedReferenceView::shape() {
    return insertOf(table_->entities, id_);
}

// The attributes of a reference inside a block are drawn by every reference of the outer block: they are read as
// the block's other entities are, never written.
std::vector<std::unique_ptr<host::Entity>> NestedReferenceView::GetAttributes() {
    std::vector<std::unique_ptr<host::Entity>> attributes;
    for (const AttributeShape& attribute : shape().attributes)
        if (attribute.id != 0)
            attributes.push_back(std::make_unique<NestedAttributeObject>(table_, attribute.id));
    return attributes;
}

std::unique_ptr<host::Block> NestedReferenceView::Definition() {
    return blockDefinition(table_, shape().block);
}

std::unique_ptr<host::Entity> BlockObject::Item(int index) {
    // Indexes start at 0: with three members, 0 to 2 are accepted and 3 throws.
    if (index < 0 || index >= Count())
        throw host::HostError(u"Index out of range.");
    return std::make_unique<BlockMemberObject>(table_, definition_.members[static_cast<std::size_t>(index)]);
}

} // namespace qv::standin
