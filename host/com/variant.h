#pragma once
// An owned VARIANT, with the shapes the host's object model passes: numbers, strings, points and the arrays of
// the pick filter. Readers name the member they read for so that a value of the wrong type is a clear error.
#include "base/geometry.h"
#include "base/ustring.h"
#include "host/com/com_ptr.h"

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <vector>

namespace qv::host::com {

class Variant {
public:
    Variant() { VariantInit(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { VariantClear(&value_); }

    static Variant int32(std::int32_t value);
    static Variant int64(std::int64_t value);
    // VT_R8.
    static Variant real(double value);
    static Variant string(std::u16string_view value);
    // VT_ARRAY | VT_R8.
    static Variant doubles(const std::vector<double>& values);
    static Variant point(const Point& value) { return doubles({value[0], value[1], value[2]}); }
    // VT_ARRAY | VT_I2.
    static Variant shorts(const std::vector<std::int16_t>& values);
    // VT_ARRAY | VT_VARIANT, every element a VT_BSTR.
    static Variant stringVariants(const std::vector<UString>& values);
    // VT_ARRAY | elementType, owning array from now on.
    static Variant adoptArray(VARTYPE elementType, SAFEARRAY* array);
    // VT_DISPATCH holding a reference of its own to object.
    static Variant object(IDispatch* object);
    // VT_BYREF | VT_VARIANT: an [out] argument the callee writes into target, which stays the caller's.
    static Variant reference(VARIANT* target);
    // VT_BYREF | VT_I4: an [out] long, as the host declares the bounds IsMergedCell gives back.
    static Variant int32Reference(LONG* target);

    const VARIANT& get() const { return value_; }
    // For an [out] or result parameter: the old value is cleared first.
    VARIANT* put();
    // Hands the value over to someone who takes ownership of it (a result parameter of our own).
    VARIANT detach();

    std::int32_t toInt32(std::u16string_view what) const;
    std::int64_t toInt64(std::u16string_view what) const;
    double toDouble(std::u16string_view what) const;
    bool toBool(std::u16string_view what) const;
    UString toString(std::u16string_view what) const;
    std::vector<double> toDoubles(std::u16string_view what) const;
    Point toPoint(std::u16string_view what) const;
    // A returned object; an empty reference is an error, as the callers always need the object.
    ComPtr<IDispatch> toObject(std::u16string_view what) const;
    // The objects of a returned array, whose elements are objects or variants each holding one. An empty value is
    // no objects: a reference without attributes may give one.
    std::vector<ComPtr<IDispatch>> toObjects(std::u16string_view what) const;

private:
    // This value converted to type, or a ComError naming what.
    Variant converted(VARTYPE type, std::u16string_view what) const;

    VARIANT value_;
};

} // namespace qv::host::com
