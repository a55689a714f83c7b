#pragma once
// The host application object, as attached to by one command.
#include "host/automation.h"
#include "host/dbus/dbus_link.h"

#include <memory>

namespace qv::host::dbus {

class DBusApplication : public Application {
public:
    explicit DBusApplication(std::shared_ptr<const DBusLink> link) : link_(std::move(link)) {}

    std::unique_ptr<Document> ActiveDocument() override;
    WindowHandle HWND() override;

private:
    std::shared_ptr<const DBusLink> link_;
};

} // namespace qv::host::dbus
