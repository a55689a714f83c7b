/*
 * Keeps the entities in a map by id and their drawing order in a separate list, and holds the
 * block definitions, selection sets, scripted pick and injected failures beside them. The add
 * functions fill in a MemoryEntity and hand it to add, which gives the id. Erasing touches the map
 * alone, so lists of ids may name entities that are gone and their readers have to check with
 * find. The automation handles report their calls through enter before they read or change
 * anything.
 */
#include "host/memory/memory_drawing.h"

#include "host/host_error.h"

#include <algorithm>
#include <atomic>

namespace qv::host::memory {

namespace {

// One counter serves all drawings of the process, so no two openings share a number; the first is
// 1. It is atomic because drawings may be made on several threads.
std::uint64_t nextOpening() {
    static std::atomic<std::uint64_t> openings{0};
    return ++openings;
}

} // namespace

MemoryDrawing::MemoryDrawing(UString fullName) : fullName_(std::move(fullName)), opening_(nextOpening()) {}

void MemoryDrawing::reopen(UString fullName) {
    fullName_ = std::move(fullName);
    opening_ = nextOpening();
}

// Ids only count up and are not reused, so a stale id cannot come to mean another entity. Any id
// already in the entity is overwritten, which is what lets copyEntity pass a plain copy. With
// inSpace false the entity can be found by id but is not listed by ids.
ObjectId MemoryDrawing::add(MemoryEntity entity, bool inSpace) {
    entity.id = nextId_++;
    const ObjectId id = entity.id;
    entities_.emplace(id, std::move(entity));
    if (inSpace)
        order_.push_back(id);
    return id;
}

ObjectId MemoryDrawing::addLine(Point start, Point end) {
    MemoryEntity e;
    e.name = u"AcDbLine";
    e.start = start;
    e.end = end;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addPolyline(std::vector<double> coordinates, bool closed) {
    MemoryEntity e;
    e.name = u"AcDbPolyline";
    e.coordinates = std::move(coordinates);
    e.closed = closed;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addText(UString text, int alignment, Point insertion, Point alignmentPoint) {
    MemoryEntity e;
    e.name = u"AcDbText";
    e.text = std::move(text);
    e.alignment = alignment;
    e.insertion = insertion;
    e.alignmentPoint = alignmentPoint;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addMText(UString content, int attachment, Point insertion) {
    MemoryEntity e;
    e.name = u"AcDbMText";
    e.text = std::move(content);
    e.attachment = attachment;
    e.insertion = insertion;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addTable(MemoryTable table, Point insertion) {
    MemoryEntity e;
    e.name = u"AcDbTable";
    e.table = std::move(table);
    e.insertion = insertion;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addEntity(UString className) {
    MemoryEntity e;
    e.name = std::move(className);
    return add(std::move(e));
}

ObjectId MemoryDrawing::addInsert(UString block, Point insertion, double xScale, double yScale, double rotation) {
    MemoryEntity e;
    e.name = u"AcDbBlockReference";
    e.blockName = std::move(block);
    e.insertion = insertion;
    e.xScale = xScale;
    e.yScale = yScale;
    e.rotation = rotation;
    return add(std::move(e));
}

ObjectId MemoryDrawing::addAttribute(ObjectId insert, UString tag, UString value, int alignment, Point insertion,
                                     Point alignmentPoint, bool invisible) {
    // Checked before anything is added, so a missing reference leaves no attribute without an
    // owner.
    MemoryEntity* owner = find(insert);
    if (!owner)
        throw HostError(u"The object was erased.");
    MemoryEntity e;
    e.name = u"AcDbAttribute";
    e.tag = std::move(tag);
    e.text = std::move(value);
    e.alignment = alignment;
    e.insertion = insertion;
    e.alignmentPoint = alignmentPoint;
    e.invisible = invisible;
    // Kept out of the drawing order: an attribute is reached through its reference, not as an
    // entity of the space.
    const ObjectId id = add(std::move(e), false);
    find(insert)->attributes.push_back(id);
    return id;
}

void MemoryDrawing::defineBlock(const UString& name, Point origin, std::vector<ObjectId> members) {
    // Must come before the move below, which would leave members empty and the entities still in
    // the drawing's order. They stay in the map, so their ids remain valid.
    std::erase_if(order_, [&](ObjectId id) { return std::find(members.begin(), members.end(), id) != members.end(); });
    // A definition of the same name is replaced; the members of the old one do not return to the
    // drawing's space.
    blocks_[name] = MemoryBlock{origin, std::move(members)};
}

const MemoryBlock* MemoryDrawing::block(const UString& name) const {
    const auto found = blocks_.find(name);
    return found == blocks_.end() ? nullptr : &found->second;
}

ObjectId MemoryDrawing::copyEntity(ObjectId source) {
    const MemoryEntity* original = find(source);
    if (!original)
        throw HostError(u"The object was erased.");
    // add takes its argument by value, so the copy is complete before the map can grow.
    return add(*original);
}

// An id that is unknown or already erased is ignored. The id stays in the drawing order and in any
// selection set or block that lists it.
void MemoryDrawing::erase(ObjectId id) {
    entities_.erase(id);
}

const MemoryEntity* MemoryDrawing::find(ObjectId id) const {
    auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : &it->second;
}

MemoryEntity* MemoryDrawing::find(ObjectId id) {
    auto it = entities_.find(id);
    return it == entities_.end() ? nullptr : &it->second;
}

std::vector<ObjectId> MemoryDrawing::ids() const {
    std::vector<ObjectId> live;
    // The number of entities is an upper bound, since it also counts attributes and block members.
    live.reserve(entities_.size());
    for (ObjectId id : order_)
        if (entities_.count(id))
            live.push_back(id);
    return live;
}

// An empty list is still a completed pick that selects nothing; only the absence of a list counts
// as cancelled, which is also the state before anything is scripted.
void MemoryDrawing::scriptPick(std::vector<ObjectId> ids) {
    pick_ = std::move(ids);
}

void MemoryDrawing::scriptCancelledPick() {
    pick_.reset();
}

std::optional<std::vector<ObjectId>> MemoryDrawing::takeScriptedPick() {
    return pick_;
}

// Failures add up and stay in force until clearFailures, and the earliest match supplies the
// message.
void MemoryDrawing::failOn(std::string call, std::optional<ObjectId> entity, UString message) {
    failures_.push_back({std::move(call), entity, std::move(message)});
}

void MemoryDrawing::enter(const std::string& call, std::optional<ObjectId> entity) {
    // Recorded before the failures are looked at, so a call that is made to fail still appears in
    // calls.
    if (recordCalls)
        calls.push_back(entity ? call + "(" + std::to_string(*entity) + ")" : call);
    for (const Failure& f : failures_)
        if (f.call == call && (!f.entity || f.entity == entity))
            throw HostError(f.message);
}

} // namespace qv::host::memory
