#pragma once
// The named selection sets of the host's active document.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

class DBusSelectionSets : public SelectionSets {
public:
    explicit DBusSelectionSets(std::shared_ptr<const DBusLink> link) : link_(std::move(link)) {}

    int Count() override;
    std::unique_ptr<SelectionSet> Item(int index) override;
    std::unique_ptr<SelectionSet> Add(const UString& name) override;

private:
    std::shared_ptr<const DBusLink> link_;
};

} // namespace qv::host::dbus
