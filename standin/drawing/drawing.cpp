#include "standin/drawing/drawing.h"

#include "standin/drawing/huge_pages.h"

#include <algorithm>
#include <utility>

namespace qv::standin {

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

bool Drawing::taken(EntityId id) const {
    if (ascending_ == entities_.size() && (ascending_ == 0 || entities_[ascending_ - 1].id < id))
        return false;
    return position(id).has_value();
}

void Drawing::index(const Entity& added) {
    const std::size_t at = entities_.size() - 1;
    if (ascending_ == at && (at == 0 || entities_[at - 1].id < added.id))
        ++ascending_;
    else
        unordered_.emplace(added.id, at);
}

EntityId Drawing::freshUnhandledId() {
    while (taken(nextUnhandledId_))
        ++nextUnhandledId_;
    return nextUnhandledId_++;
}

EntityId Drawing::add(Entity entity) {
    // Handle 0 is no handle DXF gives, and id 0 means "no object" to the tool: such an entity gets a fresh id.
    const bool handleFits =
        entity.hasHandle && entity.handle != 0 && entity.handle < static_cast<std::uint64_t>(kFirstUnhandledId);
    const auto asId = static_cast<EntityId>(entity.handle);
    entity.id = handleFits && !taken(asId) ? asId : freshUnhandledId();
    entities_.push_back(std::move(entity));
    index(entities_.back());
    return entities_.back().id;
}

void Drawing::reserve(std::size_t entities) {
    entities_.reserve(entities);
    adviseHugePages(entities_.data(), entities_.capacity() * sizeof(Entity));
}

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
    if (made.hasHandle) {
        while (taken(static_cast<EntityId>(nextHandle_)))
            ++nextHandle_;
        made.handle = nextHandle_++;
        made.id = made.handle < static_cast<std::uint64_t>(kFirstUnhandledId) ? static_cast<EntityId>(made.handle)
                                                                              : freshUnhandledId();
    } else {
        made.id = freshUnhandledId();
    }
    entities_.push_back(std::move(made));
    index(entities_.back());
    setModified();
    return entities_.back().id;
}

bool Drawing::erase(EntityId id) {
    Entity* entity = find(id);
    if (!entity)
        return false;
    entity->erased = true;
    setModified();
    return true;
}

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
