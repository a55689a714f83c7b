#pragma once
// Direct access to a SAFEARRAY's elements, locked for as long as this lives.
#include "host/com/com_error.h"

#include <oleauto.h>

namespace qv::host::com {

template <class Element>
class ArrayAccess {
public:
    ArrayAccess(SAFEARRAY* array, std::u16string_view what) : array_(array) {
        void* data = nullptr;
        check(SafeArrayAccessData(array_, &data), what);
        data_ = static_cast<Element*>(data);
    }
    ArrayAccess(const ArrayAccess&) = delete;
    ArrayAccess& operator=(const ArrayAccess&) = delete;
    ~ArrayAccess() { SafeArrayUnaccessData(array_); }
    Element* data() const { return data_; }

private:
    SAFEARRAY* array_;
    Element* data_ = nullptr;
};

} // namespace qv::host::com
