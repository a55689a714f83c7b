#include "host/dbus/dbus_application.h"

#include "host/dbus/dbus_document.h"

namespace qv::host::dbus {

std::unique_ptr<Document> DBusApplication::ActiveDocument() {
    link_->call(kApplication, "ActiveDocument", {}, "");
    return std::make_unique<DBusDocument>(link_);
}

WindowHandle DBusApplication::HWND() {
    return static_cast<WindowHandle>(link_->call(kApplication, "HWND", {}, "t").at(0).toULongLong());
}

} // namespace qv::host::dbus
