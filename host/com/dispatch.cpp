/*
 * Calls members of an automation object by name. get, call and put differ only in the flags and
 * the put marker they give to invoke, which looks up the member's DISPID, lays out the arguments,
 * makes the call and turns a failure into an exception. The DISPID is looked up afresh each time.
 * The constructor refuses a null object, so the other methods use object_ without testing it.
 */
#include "host/com/dispatch.h"

#include "host/com/com_error.h"

#include <iterator>
#include <vector>

namespace qv::host::com {

Dispatch::Dispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {
    if (!object_)
        throw ComError(E_POINTER, u"IDispatch", u"No automation object.");
}

Variant Dispatch::get(std::u16string_view member, std::initializer_list<const Variant*> arguments) const {
    return invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, arguments, false);
}

Variant Dispatch::call(std::u16string_view member, std::initializer_list<const Variant*> arguments) const {
    return invoke(member, DISPATCH_METHOD, arguments, false);
}

void Dispatch::put(std::u16string_view member, const Variant& value) const {
    invoke(member, DISPATCH_PROPERTYPUT, {&value}, true);
}

ComPtr<IDispatch> Dispatch::query(const IID& iid) const {
    ComPtr<IDispatch> typed;
    if (FAILED(object_->QueryInterface(iid, reinterpret_cast<void**>(typed.put()))))
        return {};
    return typed;
}

Variant Dispatch::invoke(std::u16string_view member, WORD flags, std::initializer_list<const Variant*> arguments,
                         bool propertyPut) const {
    const UString name(member);
    // GetIDsOfNames wants a writable, null-terminated name, and a string_view promises neither.
    std::vector<wchar_t> nameBuffer(name.begin(), name.end());
    nameBuffer.push_back(L'\0');
    LPOLESTR names[] = {nameBuffer.data()};
    DISPID id = DISPID_UNKNOWN;
    check(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), member);

    // Invoke takes the arguments last to first; they stay owned by the caller's variants.
    std::vector<VARIANTARG> reversed;
    // These are shallow copies: the vector never clears them, so each string or array is still
    // freed once, by its Variant. For {&types, &data} the order becomes data, types.
    reversed.reserve(arguments.size());
    for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it)
        reversed.push_back((*it)->get());
    // Automation requires the new value of a property put to be passed as an argument named
    // DISPID_PROPERTYPUT.
    DISPID namedPut = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), propertyPut ? &namedPut : nullptr, static_cast<UINT>(reversed.size()),
                          propertyPut ? 1u : 0u};

    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                       propertyPut ? nullptr : result.put(), &exception, &badArgument);
    // Tested before check, which sees only the HRESULT and would lose the description held in
    // exception.
    if (hr == DISP_E_EXCEPTION)
        throw exceptionError(member, exception);
    check(hr, member);
    return result;
}

} // namespace qv::host::com
