#pragma once
// An object of the test host seen through IDispatch: members by name, arguments checked for the exact types the
// real host's model declares, and every HostError of the drawing returned as DISP_E_EXCEPTION with its text,
// as a real automation server reports its errors.
#include "host/com/variant.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace qv::wincom {

using host::com::Variant;

// The arguments of one call in the order the caller wrote them.
class CallArguments {
public:
    explicit CallArguments(const DISPPARAMS& parameters) : parameters_(parameters) {}
    std::size_t count() const { return parameters_.cArgs; }
    // Throws DISP_E_TYPEMISMATCH (as a HostError the caller sees) unless argument index has exactly type.
    const VARIANT& typed(std::size_t index, VARTYPE type) const;
    std::int32_t int32(std::size_t index) const;
    std::int64_t int64(std::size_t index) const { return typed(index, VT_I8).llVal; }
    UString string(std::size_t index) const;
    Point point(std::size_t index) const;
    std::vector<std::int16_t> shorts(std::size_t index) const;
    std::vector<UString> stringVariants(std::size_t index) const;
    // Writes an [out] argument (VT_BYREF | VT_VARIANT), as the host's GetBoundingBox gives its corners.
    void setOut(std::size_t index, Variant value) const;
    // Writes an [out] long (VT_BYREF | VT_I4), as the host's IsMergedCell gives the bounds of a range.
    void setOutInt32(std::size_t index, std::int32_t value) const;

private:
    const DISPPARAMS& parameters_;
};

class ServedObject : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

protected:
    // How a member may be invoked, as bits: a property that can be read and written is kGet | kPut.
    static constexpr unsigned kGet = 1, kMethod = 2, kPut = 4;
    explicit ServedObject(std::vector<std::pair<std::u16string, unsigned>> members);
    virtual ~ServedObject() = default;

    // The typed interfaces this object answers besides IDispatch.
    virtual bool hasInterface(const IID&) const { return false; }
    // put is true for a property write, whose value is the last argument.
    virtual Variant invoke(const std::u16string& member, bool put, const CallArguments& arguments) = 0;

    // An object of ours as a result: the caller gets the one reference.
    static Variant objectResult(ServedObject* object);

private:
    std::vector<std::pair<std::u16string, unsigned>> members_;
    std::atomic<ULONG> references_{1};
};

} // namespace qv::wincom
