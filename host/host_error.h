#pragma once
#include "base/ustring.h"

#include <stdexcept>

namespace qv::host {

// A call into the host that failed, carrying the host's own message so the error report can show it.
class HostError : public std::runtime_error {
public:
    explicit HostError(const UString& message) : std::runtime_error(toUtf8(message)), message_(message) {}
    const UString& message() const { return message_; }

private:
    UString message_;
};

} // namespace qv::host
