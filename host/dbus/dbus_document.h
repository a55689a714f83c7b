/*
 * Declares a document that holds nothing but the link: it keeps no handle, name or state of the
 * drawing, so its getters ask the host again each time.
 */
#pragma once
// The host's active document.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

class DBusDocument : public Document {
public:
    explicit DBusDocument(std::shared_ptr<const DBusLink> link) : link_(std::move(link)) {}

    UString FullName() override;
    std::shared_ptr<const DocumentOpening> Opening() override;
    std::unique_ptr<host::SelectionSets> SelectionSets() override;
    std::unique_ptr<Entity> ObjectIdToObject(ObjectId id) override;
    void Regen(int viewport) override;
    void StartUndoMark() override;
    void EndUndoMark() override;

private:
    // Shared with the objects this document returns, which may therefore outlive it.
    std::shared_ptr<const DBusLink> link_;
};

} // namespace qv::host::dbus
