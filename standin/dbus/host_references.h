#pragma once
// The host objects the service has handed out to its clients, by the handles the wire uses: selection sets by
// name, entities by ObjectID. A handle that is not held (handed out before the document was attached again, or
// never) is looked up in the active document, so a client is never refused an object that exists.
#include "host/automation.h"

#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>

namespace qv::standin::dbus {

class HostReferences {
public:
    explicit HostReferences(host::Application& application) : application_(application) {}

    host::Application& application() { return application_; }

    // A fresh reference to the active document; everything held through the previous one is let go, so that
    // references never outlive the command that asked for them by much, nor point into another drawing.
    void attachActiveDocument();
    host::Document& document();
    host::SelectionSets& selectionSets();
    void attachSelectionSets();

    // Shared, so that a pick keeps its set even when a client deletes the set while the pick runs.
    std::shared_ptr<host::SelectionSet> selectionSet(const QString& name);
    // Holds the set and gives its name, the handle it goes by.
    QString hold(std::unique_ptr<host::SelectionSet> set);
    void release(const QString& name) { sets_.erase(name); }

    // What a client is handed for an entity: its id, the views it offers and its class name.
    struct EntityHandle {
        host::ObjectId id;
        int views;
        UString className;
    };
    host::Entity& entity(host::ObjectId id);
    EntityHandle hold(std::unique_ptr<host::Entity> entity);
    void release(host::ObjectId id) { entities_.erase(id); }

private:
    host::Application& application_;
    std::unique_ptr<host::Document> document_;
    std::unique_ptr<host::SelectionSets> selectionSets_;
    std::unordered_map<QString, std::shared_ptr<host::SelectionSet>> sets_;
    std::unordered_map<host::ObjectId, std::unique_ptr<host::Entity>> entities_;
};

} // namespace qv::standin::dbus
