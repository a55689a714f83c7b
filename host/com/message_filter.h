#pragma once
// While the host is busy (a modal dialog, a running command) it answers calls with "retry later"; without a
// message filter COM gives up at once with RPC_E_CALL_REJECTED. This filter retries for a bounded time and then
// lets the call fail, so that a host that stays busy is reported instead of freezing the tool.
#include "host/com/com_ptr.h"

#include <windows.h>
#include <objidl.h>

#include <atomic>
#include <chrono>

namespace qv::host::com {

inline constexpr std::chrono::milliseconds kHostBusyLimit{15000};

class RetryingMessageFilter final : public IMessageFilter {
public:
    explicit RetryingMessageFilter(std::chrono::milliseconds limit) : limit_(limit) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
        return SERVERCALL_ISHANDLED;
    }
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK, DWORD elapsedMilliseconds, DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK, DWORD, DWORD) override { return PENDINGMSG_WAITDEFPROCESS; }

private:
    ~RetryingMessageFilter() = default;

    std::chrono::milliseconds limit_;
    std::atomic<ULONG> references_{1};
};

// Puts a RetryingMessageFilter on the calling thread (a single-threaded apartment: the user-interface thread)
// for the life of this object, then gives the thread back the filter it had.
class MessageFilterRegistration {
public:
    explicit MessageFilterRegistration(std::chrono::milliseconds limit = kHostBusyLimit);
    MessageFilterRegistration(const MessageFilterRegistration&) = delete;
    MessageFilterRegistration& operator=(const MessageFilterRegistration&) = delete;
    ~MessageFilterRegistration();

private:
    ComPtr<IMessageFilter> previous_;
};

} // namespace qv::host::com
