#pragma once
// An owned BSTR. BSTRs carry their length, so embedded zeros and surrogate pairs survive both ways.
#include "base/ustring.h"

#include <windows.h>
#include <oleauto.h>

#include <utility>

namespace qv::host::com {

class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text);
    static Bstr adopt(BSTR raw) {
        Bstr owned;
        owned.raw_ = raw;
        return owned;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~Bstr() { SysFreeString(raw_); }

    BSTR get() const { return raw_; }
    BSTR* put() {
        SysFreeString(std::exchange(raw_, nullptr));
        return &raw_;
    }
    BSTR detach() { return std::exchange(raw_, nullptr); }

private:
    BSTR raw_ = nullptr;
};

// A null BSTR is the empty string by the convention of Automation.
UString toUString(BSTR text);

// The same UTF-16 units seen through the Windows wide-character type.
inline const wchar_t* wide(const UString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace qv::host::com
