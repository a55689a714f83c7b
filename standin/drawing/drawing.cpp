/*
 * Keeps a drawing's entities in one growing list, finds them by id, and copies and erases them. A
 * new entity's shape goes into the store of its kind first, which gives the slot; place then
 * settles the id, appends the entity and indexes it, and only after that can data keyed by id,
 * such as depths, be added. Erased entities stay in the list, so positions and slots remain valid.
 * An edit is recorded for undo before the modified flag is set, because a new undo step remembers
 * that flag as it was.
 */
#include "standin/drawing/drawing.h"

#include "standin/drawing/huge_pages.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace qv::standin {

// The counter is shared by the whole process and atomic, so drawings made on different threads
// still get different numbers. The first is 1.
std::uint64_t Drawing::nextOpening() {
    static std::atomic<std::uint64_t> openings{0};
    return ++openings;
}

// The same name gives the same index each time. Names are only appended, so an index handed out
// stays valid.
NameIndex Drawing::intern(std::u16string_view name) {
    const UString key(name);
    const auto found = nameIndex_.find(key);
    if (found != nameIndex_.end())
        return found->second;
    const auto index = static_cast<NameIndex>(names_.size());
    names_.push_back(key);
    nameIndex_.emplace(key, index);
    return index;
}

// Searches the ascending front part of the list by bisection, then the map of the rest. Erased
// entities are found too, which undo needs to bring them back.
std::optional<std::size_t> Drawing::position(EntityId id) const {
    const auto end = entities_.begin() + static_cast<std::ptrdiff_t>(ascending_);
    const auto found = std::lower_bound(entities_.begin(), end, id,
                                        [](const Entity& entity, EntityId wanted) { return entity.id < wanted; });
    if (found != end && found->id == id)
        return static_cast<std::size_t>(found - entities_.begin());
    const auto other = unordered_.find(id);
    if (other != unordered_.end())
        return other->second;
    return std::nullopt;
}

// While the whole list is ascending, an id above the last one must be new, so reading a file in
// handle order needs no search.
bool Drawing::taken(EntityId id) const {
    if (ascending_ == entities_.size() && (ascending_ == 0 || entities_[ascending_ - 1].id < id))
        return false;
    return position(id).has_value();
}

// Expects the entity to be in the list already. The first id out of order ends the ascending part
// for good: with ids 5, 9, 7, 12 it stays at two entities, and both 7 and 12 go into the map.
void Drawing::index(const Entity& added) {
    const std::size_t at = entities_.size() - 1;
    if (ascending_ == at && (at == 0 || entities_[at - 1].id < added.id))
        ++ascending_;
    else
        unordered_.emplace(added.id, at);
}

// Attribute ids are checked as well, since entities and attributes draw their fresh ids from this
// one counter.
EntityId Drawing::freshUnhandledId() {
    while (taken(nextUnhandledId_) || attributeOwners_.count(nextUnhandledId_))
        ++nextUnhandledId_;
    return nextUnhandledId_++;
}

EntityId Drawing::place(Entity entity, std::uint64_t handle) {
    // Handle 0 is no handle DXF gives, and id 0 means "no object" to the tool: such an entity gets a fresh id.
    const bool handleFits = entity.hasHandle && handle != 0 && handle < static_cast<std::uint64_t>(kFirstUnhandledId);
    // If two entities carry handle 42, the first gets id 42 and the second a fresh id, with 42
    // kept in handles_ so that handle() still returns it.
    const auto asId = static_cast<EntityId>(handle);
    entity.id = handleFits && !taken(asId) ? asId : freshUnhandledId();
    if (entity.hasHandle && handle != static_cast<std::uint64_t>(entity.id))
        handles_.emplace(entity.id, handle);
    entities_.push_back(entity);
    index(entities_.back());
    return entity.id;
}

EntityId Drawing::add(Entity entity, std::uint64_t handle, NameIndex type, Shape shape) {
    // Without a stored shape the slot is free, so it holds the type name instead; type() reads it
    // back from there.
    if (entity.kind == ShapeKind::None) {
        entity.slot = type;
        return place(entity, handle);
    }
    kindTypes_[static_cast<std::size_t>(entity.kind)] = type;
    std::array<double, 2> depths{};
    std::optional<UString> value;
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        depths = {line->start[2], line->end[2]};
    } else if (auto* text = std::get_if<TextShape>(&shape)) {
        depths = {text->insertion[2], text->alignmentPoint[2]};
        // The text store has no room for a decoded value, so it is taken out before the shape is
        // given away and filed under the slot once that is known.
        value = std::move(text->value);
    }
    entity.slot = store(std::move(shape));
    if (value)
        heldValues_.emplace(entity.slot, std::move(*value));
    const EntityId id = place(entity, handle);
    // The local entity has no id yet, as place works on its own copy. Depths and attribute owners
    // are keyed by id, so both use the entity in the list.
    setDepths(entities_.back(), depths[0], depths[1]);
    if (entity.kind == ShapeKind::Insert)
        placeAttributes(entities_.back());
    return id;
}

EntityId Drawing::addText(Entity entity, std::uint64_t handle, NameIndex type, const TextShape& text,
                          SourceSpan value) {
    entity.kind = ShapeKind::Text;
    entity.slot = store(text);
    kindTypes_[static_cast<std::size_t>(ShapeKind::Text)] = type;
    StoredText& stored = texts_.back();
    const std::size_t size = value.end - value.begin;
    const std::string_view bytes = std::string_view(source.bytes).substr(value.begin, size);
    // The size must stay below kHeldValue, which in valueSize marks a value kept in heldValues_.
    if (size < kHeldValue) {
        stored.valueBegin = valueBytes_.size();
        stored.valueSize = static_cast<std::uint32_t>(size);
        valueBytes_.append(bytes);
    } else { // a value line of gigabytes: held decoded rather than cut
        stored.valueSize = kHeldValue;
        heldValues_.emplace(entity.slot, decoder_->decode(bytes));
    }
    const EntityId id = place(entity, handle);
    setDepths(entities_.back(), text.insertion[2], text.alignmentPoint[2]);
    return id;
}

void Drawing::reserve(std::size_t entities, std::size_t lines, std::size_t texts) {
    // Unused room costs address space, not memory.
    if (entities > entities_.capacity()) {
        entities_.reserve(entities);
        adviseHugePages(entities_.data(), entities_.capacity() * sizeof(Entity));
    }
    if (lines > lines_.capacity()) {
        lines_.reserve(lines);
        adviseHugePages(lines_.data(), lines_.capacity() * sizeof(StoredLine));
    }
    // With 1,000 texts read so far holding 8,000 bytes and 10,000 expected, the estimate is (8,000
    // + 1,000) * 10,000 / 1,000 = 90,000 bytes. Before the first text there is nothing to go by,
    // and no bytes are reserved.
    if (texts > texts_.capacity()) {
        // The values' bytes by those read so far, a little more than their average.
        const std::size_t valueBytes =
            texts_.empty() ? 0 : (valueBytes_.size() + valueBytes_.size() / 8) * texts / texts_.size();
        texts_.reserve(texts);
        adviseHugePages(texts_.data(), texts_.capacity() * sizeof(StoredText));
        if (valueBytes > valueBytes_.capacity())
            valueBytes_.reserve(valueBytes);
    }
}

// The pointer leads into the entity list, so it must not be used after another entity is added.
const Entity* Drawing::find(EntityId id) const {
    const auto found = position(id);
    if (!found || !entities_[*found].live())
        return nullptr;
    return &entities_[*found];
}

Entity* Drawing::find(EntityId id) {
    return const_cast<Entity*>(std::as_const(*this).find(id));
}

EntityId Drawing::copy(EntityId original) {
    const Entity* source = find(original);
    if (!source)
        return 0;
    Entity made = *source;
    made.added = true;
    // The copy has no entry in depths_ yet, and a raised flag without one would make withDepth
    // throw.
    made.raised = false;
    made.slot = duplicateShape(made);
    std::uint64_t handle = 0;
    if (made.hasHandle) {
        while (taken(static_cast<EntityId>(nextHandle_)))
            ++nextHandle_;
        handle = nextHandle_++;
    }
    // Read before place, which may move the list and leave source dangling.
    const auto depths = source->raised ? std::optional(depths_.at(original)) : std::nullopt;
    // A handle beyond the ids takes a fresh id, as when it is read.
    const EntityId id = place(made, handle);
    if (depths)
        setDepths(entities_.back(), (*depths)[0], (*depths)[1]);
    record({UndoRecord::Edit::Copied, id, false, {}});
    setModified();
    return id;
}

bool Drawing::erase(EntityId id) {
    Entity* entity = find(id);
    if (!entity)
        return false;
    // Must come before the flags change: undo restores the modified state that the step saw when
    // it was begun.
    record({UndoRecord::Edit::Erased, id, entity->changed, {}});
    entity->erased = true;
    setModified();
    return true;
}

// Records nothing itself. setText and setMText do not call it, so whoever edits through them has
// to, and only afterwards, as they save the old changed flag.
void Drawing::markChanged(Entity& entity) {
    entity.changed = true;
    setModified();
}

void Drawing::setModified() {
    modified_ = true;
    if (onModified)
        onModified();
}

void Drawing::update(EntityId id) {
    if (onUpdate)
        onUpdate(id);
}

void Drawing::regen() {
    if (onRegen)
        onRegen();
}

} // namespace qv::standin
