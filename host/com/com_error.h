#pragma once
// Failed COM calls as HostError: the message the user sees names the failing member and carries the HRESULT
// and the text the host gave in its EXCEPINFO (or the system's text for the HRESULT when the host gave none).
#include "host/host_error.h"

#include <windows.h>
#include <oaidl.h>

#include <string_view>

namespace qv::host::com {

class ComError : public HostError {
public:
    ComError(HRESULT result, std::u16string_view what, std::u16string_view description);
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

// The system's message for an HRESULT, empty when it has none.
UString systemMessage(HRESULT result);

// The message of a failed call as ComError words it, for errors that carry it after words of their own.
UString failureText(HRESULT result, std::u16string_view what);

// Throws ComError when result is a failure, HostGone when it says the host's process is gone.
void check(HRESULT result, std::u16string_view what);

// The error of an Invoke that failed with DISP_E_EXCEPTION; fills in a deferred EXCEPINFO first.
ComError exceptionError(std::u16string_view what, EXCEPINFO& info);

} // namespace qv::host::com
