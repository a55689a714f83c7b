/*
 * Keeps the host objects clients refer to by name or id, and fetches from the active document
 * whatever is not held. Entity and selection set lookups go through document(), which attaches on
 * first use, and store what they find for the next call. Attaching the document again empties all
 * of it. A reference from entity() therefore lasts only until its id is released or held anew, or
 * the document is attached again.
 */
#include "standin/dbus/host_references.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"

namespace qv::standin::dbus {

using host::dbus::toQString;

// What came from the document is let go before the document itself, and the old document before a
// new one is asked for. If ActiveDocument() throws, nothing stale remains and document() tries
// again later.
void HostReferences::attachActiveDocument() {
    entities_.clear();
    sets_.clear();
    selectionSets_.reset();
    document_.reset();
    document_ = application_.ActiveDocument();
}

host::Document& HostReferences::document() {
    if (!document_)
        document_ = application_.ActiveDocument();
    return *document_;
}

void HostReferences::attachSelectionSets() {
    selectionSets_ = document().SelectionSets();
}

host::SelectionSets& HostReferences::selectionSets() {
    if (!selectionSets_)
        attachSelectionSets();
    return *selectionSets_;
}

std::shared_ptr<host::SelectionSet> HostReferences::selectionSet(const QString& name) {
    if (auto held = sets_.find(name); held != sets_.end())
        return held->second;
    // Not held, so the document's sets are searched by index. Names must match exactly, case
    // included, and the first match is kept.
    host::SelectionSets& sets = selectionSets();
    const int count = sets.Count();
    for (int index = 0; index < count; ++index) {
        std::shared_ptr<host::SelectionSet> set = sets.Item(index);
        if (toQString(set->Name()) == name)
            return sets_[name] = std::move(set);
    }
    throw host::HostError(u"No selection set of that name.");
}

// A set already held under this name is replaced; a caller still sharing the old one keeps it
// alive.
QString HostReferences::hold(std::unique_ptr<host::SelectionSet> set) {
    QString name = toQString(set->Name());
    sets_[name] = std::move(set);
    return name;
}

host::Entity& HostReferences::entity(host::ObjectId id) {
    auto held = entities_.find(id);
    // The object is fetched before anything is stored, so a throwing lookup leaves no empty entry
    // behind.
    if (held == entities_.end())
        held = entities_.emplace(id, document().ObjectIdToObject(id)).first;
    return *held->second;
}

HostReferences::EntityHandle HostReferences::hold(std::unique_ptr<host::Entity> entity) {
    using namespace host::dbus;
    const int views = (entity->queryLine() ? kLineView : 0) | (entity->queryPolyline() ? kPolylineView : 0) |
                      (entity->queryText() ? kTextView : 0) | (entity->queryMText() ? kMTextView : 0) |
                      (entity->queryBlockReference() ? kBlockReferenceView : 0) |
                      (entity->queryAttribute() ? kAttributeView : 0) | (entity->queryTable() ? kTableView : 0);
    // Id and class name must be read before the move below, which leaves entity null.
    const host::ObjectId id = entity->ObjectID();
    UString className = entity->EntityName();
    entities_[id] = std::move(entity);
    return {id, views, std::move(className)};
}

} // namespace qv::standin::dbus
