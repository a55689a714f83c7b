#pragma once
// A reference to a named selection set of the host's active document, addressed on the wire by its name.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

class DBusSelectionSet : public SelectionSet {
public:
    DBusSelectionSet(std::shared_ptr<const DBusLink> link, QString name)
        : link_(std::move(link)), name_(std::move(name)) {}

    UString Name() override;
    void Clear() override;
    void Delete() override;
    // Waits without limit, the pick ends when the user ends it; but the user can give up on it from the tool
    // (DBusLink::abandonWait), as from a host that no longer answers.
    void SelectOnScreen(const std::vector<std::int16_t>& filterTypes, const std::vector<UString>& filterData) override;
    int Count() override;
    std::unique_ptr<Entity> Item(int index) override;
    // None from a host that does not serve the reading, which is then not asked for it again on this link.
    std::optional<std::vector<MemberReading>> readMembers(int first, int count) override;

private:
    std::shared_ptr<const DBusLink> link_;
    QString name_;
};

} // namespace qv::host::dbus
