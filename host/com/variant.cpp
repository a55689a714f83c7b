/*
 * Builds VARIANTs for calls to the host and reads back the ones it returns. The factories set the
 * type tag and the matching union member together, and the destructor relies on that tag to free
 * the right resource. Scalar readers go through converted, which lets COM coerce the value, while
 * the array readers demand particular element types. Arrays are filled inside an OwnedArray and
 * change owner only once they are complete.
 */
#include "host/com/variant.h"

#include "host/com/array_access.h"
#include "host/com/bstr.h"
#include "host/com/com_error.h"

#include <new>
#include <utility>

namespace qv::host::com {
namespace {

// An array being built: destroyed unless handed over to a variant.
class OwnedArray {
public:
    // The lower bound is 0, so a count of 3 gives the bounds 0 to 2. A null result is reported as
    // bad_alloc, which means that get returns an array until release is called.
    OwnedArray(VARTYPE type, std::size_t count) : array_(SafeArrayCreateVector(type, 0, static_cast<ULONG>(count))) {
        if (!array_)
            throw std::bad_alloc();
    }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    ~OwnedArray() {
        if (array_)
            SafeArrayDestroy(array_);
    }
    SAFEARRAY* get() const { return array_; }
    // Clears array_ so that the destructor leaves the array to its new owner.
    SAFEARRAY* release() { return std::exchange(array_, nullptr); }

private:
    SAFEARRAY* array_;
};

template <class Element>
Variant arrayVariant(VARTYPE elementType, const std::vector<Element>& values) {
    OwnedArray array(elementType, values.size());
    {
        // The inner scope destroys the accessor before the array is handed over.
        ArrayAccess<Element> access(array.get(), u"SafeArrayAccessData");
        std::copy(values.begin(), values.end(), access.data());
    }
    return Variant::adoptArray(elementType, array.release());
}

} // namespace

// The bits are copied and the source is then marked VT_EMPTY without freeing anything; otherwise
// both destructors would clear the same string, array or object.
Variant::Variant(Variant&& other) noexcept : value_(other.value_) {
    VariantInit(&other.value_);
}

Variant& Variant::operator=(Variant&& other) noexcept {
    // The old value moves into other and is freed when other is cleared or destroyed.
    std::swap(value_, other.value_);
    return *this;
}

// Clearing first frees what the callee would otherwise overwrite. The callee must leave a valid
// VARIANT behind, because the destructor clears it.
VARIANT* Variant::put() {
    VariantClear(&value_);
    return &value_;
}

VARIANT Variant::detach() {
    const VARIANT value = value_;
    VariantInit(&value_);
    return value;
}

// Target must outlive the variant. VariantClear does not free what a VT_BYREF value points at, so
// the caller still has to clear target.
Variant Variant::reference(VARIANT* target) {
    Variant result;
    result.value_.vt = VT_BYREF | VT_VARIANT;
    result.value_.pvarVal = target;
    return result;
}

Variant Variant::int32Reference(LONG* target) {
    Variant result;
    result.value_.vt = VT_BYREF | VT_I4;
    result.value_.plVal = target;
    return result;
}

Variant Variant::object(IDispatch* object) {
    Variant v;
    // This reference balances the Release that VariantClear makes for a VT_DISPATCH value. A null
    // object is allowed and gives a VT_DISPATCH holding null.
    if (object)
        object->AddRef();
    v.value_.vt = VT_DISPATCH;
    v.value_.pdispVal = object;
    return v;
}

Variant Variant::int32(std::int32_t value) {
    Variant v;
    v.value_.vt = VT_I4;
    v.value_.lVal = value;
    return v;
}

Variant Variant::int64(std::int64_t value) {
    Variant v;
    v.value_.vt = VT_I8;
    v.value_.llVal = value;
    return v;
}

Variant Variant::real(double value) {
    Variant v;
    v.value_.vt = VT_R8;
    v.value_.dblVal = value;
    return v;
}

Variant Variant::string(std::u16string_view value) {
    Variant v;
    // The tag is set last: if making the string throws, v is still VT_EMPTY and its destructor
    // frees nothing.
    v.value_.bstrVal = Bstr(value).detach();
    v.value_.vt = VT_BSTR;
    return v;
}

Variant Variant::doubles(const std::vector<double>& values) {
    return arrayVariant<double>(VT_R8, values);
}

Variant Variant::shorts(const std::vector<std::int16_t>& values) {
    return arrayVariant<std::int16_t>(VT_I2, values);
}

Variant Variant::stringVariants(const std::vector<UString>& values) {
    OwnedArray array(VT_VARIANT, values.size());
    {
        // Destroying the array clears the elements already filled in, so a failure half-way leaks nothing.
        ArrayAccess<VARIANT> access(array.get(), u"SafeArrayAccessData");
        // New elements start as VT_EMPTY, so those not yet reached can be cleared without harm.
        for (std::size_t i = 0; i < values.size(); ++i) {
            access.data()[i].bstrVal = Bstr(values[i]).detach();
            access.data()[i].vt = VT_BSTR;
        }
    }
    return adoptArray(VT_VARIANT, array.release());
}

// elementType must be the type the array was created with, since readers interpret the elements by
// this tag.
Variant Variant::adoptArray(VARTYPE elementType, SAFEARRAY* array) {
    Variant v;
    v.value_.vt = VT_ARRAY | elementType;
    v.value_.parray = array;
    return v;
}

// The source keeps its type and value, as the conversion writes into a new variant. A string "12"
// read as VT_I4 gives 12, while "abc" fails and check throws with what in the message.
Variant Variant::converted(VARTYPE type, std::u16string_view what) const {
    Variant result;
    // VariantChangeType only reads its source; the system header lacks the const.
    check(VariantChangeType(result.put(), const_cast<VARIANT*>(&value_), 0, type), what);
    return result;
}

std::int32_t Variant::toInt32(std::u16string_view what) const {
    return converted(VT_I4, what).value_.lVal;
}

std::int64_t Variant::toInt64(std::u16string_view what) const {
    return converted(VT_I8, what).value_.llVal;
}

double Variant::toDouble(std::u16string_view what) const {
    return converted(VT_R8, what).value_.dblVal;
}

bool Variant::toBool(std::u16string_view what) const {
    // VARIANT_TRUE is -1, not 1, so the test is made against VARIANT_FALSE.
    return converted(VT_BOOL, what).value_.boolVal != VARIANT_FALSE;
}

UString Variant::toString(std::u16string_view what) const {
    // The temporary owns the BSTR and lives until the whole expression is done, so toUString can
    // still read it.
    return toUString(converted(VT_BSTR, what).value_.bstrVal);
}

std::vector<double> Variant::toDoubles(std::u16string_view what) const {
    // The tag must match exactly: an array of variants holding numbers is refused, not converted.
    if (value_.vt != (VT_ARRAY | VT_R8) || !value_.parray || SafeArrayGetDim(value_.parray) != 1)
        throw ComError(DISP_E_TYPEMISMATCH, what, u"The host returned no array of numbers.");
    LONG lower = 0, upper = 0;
    check(SafeArrayGetLBound(value_.parray, 1, &lower), what);
    check(SafeArrayGetUBound(value_.parray, 1, &upper), what);
    const ArrayAccess<double> access(value_.parray, what);
    // Bounds are inclusive: 0 and 2 give three numbers, and an empty array with 0 and -1 gives
    // none.
    return std::vector<double>(access.data(), access.data() + (upper - lower + 1));
}

Point Variant::toPoint(std::u16string_view what) const {
    const std::vector<double> values = toDoubles(what);
    if (values.size() != 3)
        throw ComError(DISP_E_TYPEMISMATCH, what, u"The host returned no point.");
    return {values[0], values[1], values[2]};
}

ComPtr<IDispatch> Variant::toObject(std::u16string_view what) const {
    // Conversion also accepts a VT_UNKNOWN value, provided its object supports IDispatch.
    const Variant object = converted(VT_DISPATCH, what);
    if (!object.value_.pdispVal)
        throw ComError(E_POINTER, what, u"The host returned no object.");
    // The local variant releases its own reference on return, so the caller needs another one.
    return ComPtr<IDispatch>::share(object.value_.pdispVal);
}

std::vector<ComPtr<IDispatch>> Variant::toObjects(std::u16string_view what) const {
    if (value_.vt == VT_EMPTY)
        return {};
    // Only the array bit is removed, so a VT_BYREF bit would remain and fail the element test
    // below.
    const VARTYPE element = value_.vt & ~VT_ARRAY;
    if (!(value_.vt & VT_ARRAY) || (element != VT_DISPATCH && element != VT_VARIANT) || !value_.parray ||
        SafeArrayGetDim(value_.parray) != 1)
        throw ComError(DISP_E_TYPEMISMATCH, what, u"The host returned no array of objects.");
    LONG lower = 0, upper = 0;
    check(SafeArrayGetLBound(value_.parray, 1, &lower), what);
    check(SafeArrayGetUBound(value_.parray, 1, &upper), what);
    // Comparing before the cast keeps an empty array, with bounds 0 and -1, from becoming a huge
    // unsigned count.
    const std::size_t count = upper < lower ? 0 : static_cast<std::size_t>(upper - lower) + 1;
    std::vector<ComPtr<IDispatch>> objects;
    // Each stored pointer has its own reference, so the result outlives the array; if a later
    // element throws, the vector releases those already taken.
    const auto take = [&](IDispatch* object) {
        if (!object)
            throw ComError(E_POINTER, what, u"The host returned no object.");
        objects.push_back(ComPtr<IDispatch>::share(object));
    };
    if (element == VT_DISPATCH) {
        const ArrayAccess<IDispatch*> access(value_.parray, what);
        for (std::size_t i = 0; i < count; ++i)
            take(access.data()[i]);
    } else {
        const ArrayAccess<VARIANT> access(value_.parray, what);
        for (std::size_t i = 0; i < count; ++i) {
            // Elements are not coerced as in toObject: one VT_EMPTY or VT_UNKNOWN element rejects
            // the whole array.
            if (access.data()[i].vt != VT_DISPATCH)
                throw ComError(DISP_E_TYPEMISMATCH, what, u"The host returned no array of objects.");
            take(access.data()[i].pdispVal);
        }
    }
    return objects;
}

} // namespace qv::host::com
