#include "host/com/message_filter.h"

#include "host/com/com_error.h"

namespace qv::host::com {
namespace {
// Milliseconds COM waits before it sends a rejected call again; values below 100 would mean "at once".
constexpr DWORD kRetryPause = 250;
constexpr DWORD kCancelCall = static_cast<DWORD>(-1);
} // namespace

HRESULT RetryingMessageFilter::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMessageFilter) {
        *object = static_cast<IMessageFilter*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG RetryingMessageFilter::Release() {
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

DWORD RetryingMessageFilter::RetryRejectedCall(HTASK, DWORD elapsedMilliseconds, DWORD rejectType) {
    // SERVERCALL_REJECTED means the host will never take the call; only "retry later" is worth waiting for.
    if (rejectType == SERVERCALL_RETRYLATER && elapsedMilliseconds < static_cast<DWORD>(limit_.count()))
        return kRetryPause;
    return kCancelCall;
}

MessageFilterRegistration::MessageFilterRegistration(std::chrono::milliseconds limit) {
    const auto filter = ComPtr<IMessageFilter>::adopt(new RetryingMessageFilter(limit));
    check(CoRegisterMessageFilter(filter.get(), previous_.put()), u"CoRegisterMessageFilter");
}

MessageFilterRegistration::~MessageFilterRegistration() {
    CoRegisterMessageFilter(previous_.get(), nullptr);
}

} // namespace qv::host::com
