#pragma once
// Late-bound calls on an automation object by member name (GetIDsOfNames, then Invoke). Every failure becomes a
// ComError that names the member.
#include "host/com/com_ptr.h"
#include "host/com/variant.h"

#include <initializer_list>
#include <string_view>

namespace qv::host::com {

class Dispatch {
public:
    explicit Dispatch(ComPtr<IDispatch> object);

    // A property read; members that the model declares as methods answer it too.
    Variant get(std::u16string_view member, std::initializer_list<const Variant*> arguments = {}) const;
    Variant call(std::u16string_view member, std::initializer_list<const Variant*> arguments = {}) const;
    void put(std::u16string_view member, const Variant& value) const;

    // Another interface of the same object, empty when the object does not have it. The host's typed interfaces
    // are dual, so what QueryInterface gives answers the same late-bound calls.
    ComPtr<IDispatch> query(const IID& iid) const;
    IDispatch* object() const { return object_.get(); }

private:
    Variant invoke(std::u16string_view member, WORD flags, std::initializer_list<const Variant*> arguments,
                   bool propertyPut) const;

    ComPtr<IDispatch> object_;
};

} // namespace qv::host::com
