#include "standin/drawing/drawing.h"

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

EntityId Drawing::freshUnhandledId() {
    while (byId_.count(nextUnhandledId_))
        ++nextUnhandledId_;
    return nextUnhandledId_++;
}

EntityId Drawing::add(Entity entity) {
    const bool handleFits = entity.hasHandle && entity.handle < static_cast<std::uint64_t>(kFirstUnhandledId);
    const auto asId = static_cast<EntityId>(entity.handle);
    entity.id = handleFits && !byId_.count(asId) ? asId : freshUnhandledId();
    byId_.emplace(entity.id, entities_.size());
    entities_.push_back(std::move(entity));
    return entities_.back().id;
}

const Entity* Drawing::find(EntityId id) const {
    const auto found = byId_.find(id);
    if (found == byId_.end() || !entities_[found->second].live())
        return nullptr;
    return &entities_[found->second];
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
        while (byId_.count(static_cast<EntityId>(nextHandle_)))
            ++nextHandle_;
        made.handle = nextHandle_++;
        made.id = made.handle < static_cast<std::uint64_t>(kFirstUnhandledId) ? static_cast<EntityId>(made.handle)
                                                                               : freshUnhandledId();
    } else {
        made.id = freshUnhandledId();
    }
    byId_.emplace(made.id, entities_.size());
    entities_.push_back(std::move(made));
    modified_ = true;
    return entities_.back().id;
}

bool Drawing::erase(EntityId id) {
    Entity* entity = find(id);
    if (!entity)
        return false;
    entity->erased = true;
    modified_ = true;
    return true;
}

void Drawing::markChanged(Entity& entity) {
    entity.changed = true;
    modified_ = true;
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
