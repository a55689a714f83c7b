#pragma once
// COM for the calling thread as a single-threaded apartment, for the life of this object. The host's objects
// and the message filter both need one.
#include "host/com/com_error.h"

#include <windows.h>
#include <objbase.h>

namespace qv::host::com {

class ComApartment {
public:
    ComApartment() { check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), u"CoInitializeEx"); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() { CoUninitialize(); }
};

} // namespace qv::host::com
