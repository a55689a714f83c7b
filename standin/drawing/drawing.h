#pragma once
// A drawing of the stand-in host: the entities of its ENTITIES section in file order, the names they use, named
// selection sets and the editing operations of the automation model. The file it came from stays with it so that
// a writer can give back every unchanged byte.
#include "standin/drawing/entity.h"
#include "standin/drawing/source_file.h"

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::standin {

struct NamedSelection {
    UString name;
    std::vector<EntityId> members;
};

class Drawing {
public:
    // Ids of entities without a DXF handle (R12 files written without handles) lie above every handle.
    static constexpr EntityId kFirstUnhandledId = EntityId{1} << 62;

    SourceFile source;
    std::vector<NamedSelection> selectionSets;

    // Told when an entity should be redrawn, and when the whole view should be.
    std::function<void(EntityId)> onUpdate;
    std::function<void()> onRegen;
    // Told after every edit, so that a window can mark its drawing as unsaved.
    std::function<void()> onModified;

    NameIndex intern(std::u16string_view name);
    const UString& name(NameIndex index) const { return names_[index]; }

    // Takes an entity read from the file; its id is its handle, or a fresh id when it has none, has handle 0 or
    // shares it with an earlier entity.
    EntityId add(Entity entity);
    // Room for about this many entities, so that a large file is read without moving them around.
    void reserve(std::size_t entities);

    // All entities in file order, then the added ones; erased ones stay, marked so.
    const std::vector<Entity>& entities() const { return entities_; }
    // A live entity, or null.
    const Entity* find(EntityId id) const;
    Entity* find(EntityId id);

    // A new entity with the properties and owner of a live one, placed after all others; 0 when there is no such
    // entity. It takes the next handle of the drawing when the original has a handle.
    EntityId copy(EntityId original);
    // Erases a live entity; false when there is none.
    bool erase(EntityId id);
    // Records that a live entity's properties were changed.
    void markChanged(Entity& entity);

    void update(EntityId id);
    void regen();

    // Whether anything differs from the file.
    bool modified() const { return modified_; }
    // The handle the next copy gets; the reader sets it above every handle of the file.
    std::uint64_t nextHandle() const { return nextHandle_; }
    void setNextHandle(std::uint64_t handle) { nextHandle_ = handle; }

private:
    EntityId freshUnhandledId();
    std::optional<std::size_t> position(EntityId id) const;
    bool taken(EntityId id) const;
    // Files list their entities by ascending handle as a rule: those are found by binary search in place, and
    // only the others need an index of their own.
    void index(const Entity& added);
    void setModified();

    std::vector<UString> names_;
    std::unordered_map<UString, NameIndex> nameIndex_;
    std::vector<Entity> entities_;
    std::size_t ascending_ = 0; // entities_[0, ascending_) have strictly ascending ids
    std::unordered_map<EntityId, std::size_t> unordered_;
    EntityId nextUnhandledId_ = kFirstUnhandledId;
    std::uint64_t nextHandle_ = 1;
    bool modified_ = false;
};

} // namespace qv::standin
