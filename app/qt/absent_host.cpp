/*
 * Answers each question about the host with "not there": no running instance, no windows, empty
 * texts. Requests sent to a window are dropped without effect, and no state is kept, so the calls
 * may come in any order.
 */
#include "app/qt/absent_host.h"

#include "host/host_error.h"

namespace qv::qt {

bool AbsentAutomationServer::hasActiveObject(const UString&) {
    return false;
}

// Throws rather than returning null; TzarnVNTForm::dispatchInput turns a HostError into an error
// report.
std::unique_ptr<host::Application> AbsentAutomationServer::activeObject(const UString& progId) {
    throw host::HostError(u"Operation unavailable: no running instance of " + progId);
}

void EmptyWindowSystem::enumerateTopLevel(const std::function<bool(host::WindowHandle)>&) {}
UString EmptyWindowSystem::windowTitle(host::WindowHandle, int) {
    return {};
}
UString EmptyWindowSystem::className(host::WindowHandle, int) {
    return {};
}
bool EmptyWindowSystem::isWindow(host::WindowHandle) {
    return false;
}
void EmptyWindowSystem::sendCopyData(host::WindowHandle, const host::CopyDataRecord&) {}
void EmptyWindowSystem::postNull(host::WindowHandle) {}
void EmptyWindowSystem::setForeground(host::WindowHandle) {}
bool EmptyWindowSystem::isIconic(host::WindowHandle) {
    return false;
}
void EmptyWindowSystem::openIcon(host::WindowHandle) {}

} // namespace qv::qt
