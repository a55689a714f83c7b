/*
 * Hands out the active document and the window handle, each after one round trip on the command's
 * shared link.
 */
#include "host/dbus/dbus_application.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_document.h"

namespace qv::host::dbus {

std::unique_ptr<Document> DBusApplication::ActiveDocument() {
    // The reply is dropped; the call makes a host failure throw here, not at the document's first
    // use.
    link_->call(application::ActiveDocument, {});
    return std::make_unique<DBusDocument>(link_);
}

WindowHandle DBusApplication::HWND() {
    return static_cast<WindowHandle>(link_->call(application::HWND, {}).at(0).toULongLong());
}

} // namespace qv::host::dbus
