/*
 * Turns late-bound COM calls into calls of a subclass's own invoke by member name. GetIDsOfNames
 * gives a name its position in members_ plus one, and Invoke maps that number back, checks the
 * kind of call against the member's bits and wraps the parameters in CallArguments. The
 * CallArguments accessors fetch through typed, which throws a ComError for a missing or wrongly
 * typed argument. Invoke catches that like a HostError of the drawing and hands it to the caller
 * in EXCEPINFO.
 */
#include "tests/wincom/server/served_object.h"

#include "host/com/array_access.h"
#include "host/com/bstr.h"
#include "host/com/com_error.h"
#include "host/host_error.h"

namespace qv::wincom {
namespace {

[[noreturn]] void typeMismatch(std::size_t index, VARTYPE received) {
    throw host::com::ComError(DISP_E_TYPEMISMATCH, u"argument " + decimal(static_cast<std::int64_t>(index)),
                              u"The argument has the wrong type " + hexUpper(received, 4) + u".");
}

// Needs a variant that typed has already accepted: the array pointer is not null, there is one
// dimension, and Element matches the array's element type. The result is a copy, so it stays
// usable after access ends.
template <class Element>
std::vector<Element> elements(const VARIANT& array) {
    const host::com::ArrayAccess<Element> access(array.parray, u"SafeArrayAccessData");
    return std::vector<Element>(access.data(), access.data() + array.parray->rgsabound[0].cElements);
}

} // namespace

const VARIANT& CallArguments::typed(std::size_t index, VARTYPE type) const {
    if (index >= parameters_.cArgs)
        throw host::com::ComError(DISP_E_BADPARAMCOUNT, u"arguments", u"An argument is missing.");
    // COM stores arguments last to first: with three of them, index 0 reads rgvarg[2] and index 2
    // reads rgvarg[0].
    const VARIANT& value = parameters_.rgvarg[parameters_.cArgs - 1 - index];
    // Nothing is converted: a VT_I2 where VT_I4 is asked for is refused. Arrays of more dimensions
    // are refused because elements counts by rgsabound[0] alone.
    if (value.vt != type || ((type & VT_ARRAY) && (!value.parray || SafeArrayGetDim(value.parray) != 1)))
        typeMismatch(index, value.vt);
    return value;
}

std::int32_t CallArguments::int32(std::size_t index) const {
    return typed(index, VT_I4).lVal;
}

UString CallArguments::string(std::size_t index) const {
    return host::com::toUString(typed(index, VT_BSTR).bstrVal);
}

Point CallArguments::point(std::size_t index) const {
    const auto values = elements<double>(typed(index, VT_ARRAY | VT_R8));
    // A point is exactly three doubles; any other length is reported with the array's own type,
    // 0x2005.
    if (values.size() != 3)
        typeMismatch(index, VT_ARRAY | VT_R8);
    return {values[0], values[1], values[2]};
}

std::vector<std::int16_t> CallArguments::shorts(std::size_t index) const {
    return elements<std::int16_t>(typed(index, VT_ARRAY | VT_I2));
}

std::vector<UString> CallArguments::stringVariants(std::size_t index) const {
    std::vector<UString> strings;
    for (const VARIANT& element : elements<VARIANT>(typed(index, VT_ARRAY | VT_VARIANT))) {
        if (element.vt != VT_BSTR)
            typeMismatch(index, element.vt);
        strings.push_back(host::com::toUString(element.bstrVal));
    }
    return strings;
}

void CallArguments::setOut(std::size_t index, Variant value) const {
    VARIANT* target = typed(index, VT_BYREF | VT_VARIANT).pvarVal;
    // Frees what the caller's variant held before it is overwritten, so the caller must have
    // initialised it. After detach the caller owns the new value.
    VariantClear(target);
    *target = value.detach();
}

void CallArguments::setOutInt32(std::size_t index, std::int32_t value) const {
    *typed(index, VT_BYREF | VT_I4).plVal = value;
}

ServedObject::ServedObject(std::vector<std::pair<std::u16string, unsigned>> members) : members_(std::move(members)) {}

HRESULT ServedObject::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    // Whichever id is accepted, the caller gets the same IDispatch pointer, so hasInterface may
    // accept only interfaces whose calls go through IDispatch.
    if (iid == IID_IUnknown || iid == IID_IDispatch || hasInterface(iid)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ServedObject::Release() {
    // The count is kept in a local because references_ is gone once the object deletes itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ServedObject::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ServedObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (count != 1)
        return DISP_E_UNKNOWNNAME;
    // Names are compared exactly, case included.
    const std::u16string wanted(reinterpret_cast<const char16_t*>(names[0]));
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].first == wanted) {
            // Ids start at 1 because 0 is DISPID_VALUE and negative ids are reserved; the third
            // member gets 3.
            ids[0] = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT ServedObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO* exception, UINT*) {
    if (id < 1 || static_cast<std::size_t>(id) > members_.size() || !parameters)
        return DISP_E_MEMBERNOTFOUND;
    const auto& [member, kinds] = members_[static_cast<std::size_t>(id - 1)];
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    if (put) {
        if (!(kinds & kPut))
            return DISP_E_MEMBERNOTFOUND;
        // COM passes the new value of a property as the single named argument. It stands first in
        // rgvarg, hence last for CallArguments.
        if (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
    } else {
        // Clients may set the method and property-get flags together, so one flag that fits the
        // member's bits is enough.
        const bool asGet = (flags & DISPATCH_PROPERTYGET) && (kinds & kGet);
        const bool asMethod = (flags & DISPATCH_METHOD) && (kinds & kMethod);
        if (!asGet && !asMethod)
            return DISP_E_MEMBERNOTFOUND;
        if (parameters->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
    }
    try {
        Variant value = invoke(member, put, CallArguments(*parameters));
        // The caller may pass no result; the value then stays with the local Variant.
        if (result)
            *result = value.detach();
        return S_OK;
    } catch (const host::HostError& error) {
        if (exception) {
            *exception = EXCEPINFO{};
            exception->bstrSource = host::com::Bstr(u"qv test host").detach();
            exception->bstrDescription = host::com::Bstr(error.message()).detach();
            // A ComError keeps its own code, so a wrong argument type arrives as
            // DISP_E_TYPEMISMATCH in scode; other errors arrive as E_FAIL. The return value is
            // DISP_E_EXCEPTION either way.
            const auto* comError = dynamic_cast<const host::com::ComError*>(&error);
            exception->scode = comError ? comError->result() : E_FAIL;
        }
        return DISP_E_EXCEPTION;
    }
}

Variant ServedObject::objectResult(ServedObject* object) {
    Variant value = Variant::object(object);
    // Gives up the reference the object was created with, leaving the one the Variant holds: the
    // count goes 1, 2, 1.
    object->Release();
    return value;
}

} // namespace qv::wincom
