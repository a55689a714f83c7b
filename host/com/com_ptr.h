#pragma once
// An owned COM interface reference: released exactly once, whichever way the owning scope ends.
#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace qv::host::com {

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns (as returned in an [out] parameter).
    static ComPtr adopt(Interface* raw) {
        ComPtr owned;
        owned.raw_ = raw;
        return owned;
    }
    // Shares a reference the caller only borrows.
    static ComPtr share(Interface* raw) {
        if (raw)
            raw->AddRef();
        return adopt(raw);
    }

    ComPtr(const ComPtr& other) : raw_(other.raw_) {
        if (raw_)
            raw_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (Interface* old = std::exchange(raw_, nullptr))
            old->Release();
    }
    Interface* get() const { return raw_; }
    Interface* operator->() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }
    // For an [out] parameter: the old reference is released first so that nothing leaks when it is reused.
    Interface** put() {
        reset();
        return &raw_;
    }
    // The reference for someone who takes it over (an [out] parameter of our own).
    Interface* detach() { return std::exchange(raw_, nullptr); }

private:
    Interface* raw_ = nullptr;
};

} // namespace qv::host::com
