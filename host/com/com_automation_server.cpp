/*
 * Resolves a ProgID to its class and looks that class up among the running objects, starting no
 * host itself.
 */
#include "host/com/com_automation_server.h"

#include "host/com/bstr.h"
#include "host/com/com_document.h"
#include "host/com/com_error.h"
#include "host/com/host_interfaces.h"

#include <oleauto.h>

namespace qv::host::com {
namespace {

CLSID classOf(const UString& progId) {
    CLSID id{};
    // Every lookup failure becomes HostNotInstalled, a different error from the one for a
    // registered host that is not running.
    if (const HRESULT result = CLSIDFromProgID(wide(progId), &id); FAILED(result))
        throw HostNotInstalled(failureText(result, u"CLSIDFromProgID " + progId));
    return id;
}

} // namespace

bool ComAutomationServer::hasActiveObject(const UString& progId) {
    const CLSID id = classOf(progId);
    ComPtr<IUnknown> running;
    // A failure here just means false, though classOf may already have thrown.
    return SUCCEEDED(GetActiveObject(id, nullptr, running.put()));
}

std::unique_ptr<Application> ComAutomationServer::activeObject(const UString& progId) {
    const CLSID id = classOf(progId);
    ComPtr<IUnknown> running;
    check(GetActiveObject(id, nullptr, running.put()), u"GetActiveObject " + progId);
    ComPtr<IDispatch> application;
    // The lookup yields a bare IUnknown, while Dispatch needs an IDispatch.
    check(running->QueryInterface(kIidApplication, reinterpret_cast<void**>(application.put())),
          u"QueryInterface Application");
    return std::make_unique<ComApplication>(Dispatch(std::move(application)));
}

} // namespace qv::host::com
