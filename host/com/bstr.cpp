/*
 * Copies UTF-16 text into and out of BSTRs by explicit length; a failed allocation throws instead
 * of leaving a null string.
 */
#include "host/com/bstr.h"

#include <new>

namespace qv::host::com {

Bstr::Bstr(std::u16string_view text)
    : raw_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {
    if (!raw_)
        throw std::bad_alloc();
}

UString toUString(BSTR text) {
    if (!text)
        return {};
    return UString(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

} // namespace qv::host::com
