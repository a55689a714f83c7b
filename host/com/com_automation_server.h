#pragma once
// The running host found through COM: the class registered for the ProgID and its entry in the running-object
// table. Make it on the user-interface thread, inside a single-threaded apartment; it keeps the retrying message
// filter registered there while it lives.
#include "host/com/message_filter.h"
#include "host/host_system.h"

namespace qv::host::com {

class ComAutomationServer : public AutomationServer {
public:
    explicit ComAutomationServer(std::chrono::milliseconds busyLimit = kHostBusyLimit) : filter_(busyLimit) {}

    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<Application> activeObject(const UString& progId) override;

private:
    MessageFilterRegistration filter_;
};

} // namespace qv::host::com
