// Values and failures as they cross the automation boundary, checked without a host.
#include "host/com/bstr.h"
#include "host/com/com_apartment.h"
#include "host/com/com_error.h"
#include "host/com/message_filter.h"
#include "host/com/variant.h"

#include <gtest/gtest.h>

namespace qv::host::com {
namespace {

// The shapes are checked on the raw SAFEARRAY rather than through the readers. The ASSERT lines
// guard the casts, which would misread the elements if the type or count were wrong.
TEST(Variant, PickFilterHasTheShapesTheHostDeclares) {
    const Variant types = Variant::shorts({0});
    ASSERT_EQ(types.get().vt, VT_ARRAY | VT_I2);
    ASSERT_EQ(SafeArrayGetDim(types.get().parray), 1u);
    EXPECT_EQ(static_cast<const std::int16_t*>(types.get().parray->pvData)[0], 0);

    // The length is given because the text holds a null: U+20BB7 takes two UTF-16 units, the null
    // one and the x one, 4 in all. Without it the string would end at the null.
    const UString withZero(u"\U00020BB7\u0000x", 4);
    const Variant data = Variant::stringVariants({u"TEXT,*LINE", withZero});
    ASSERT_EQ(data.get().vt, VT_ARRAY | VT_VARIANT);
    ASSERT_EQ(data.get().parray->rgsabound[0].cElements, 2u);
    const auto* elements = static_cast<const VARIANT*>(data.get().parray->pvData);
    EXPECT_EQ(elements[0].vt, VT_BSTR);
    EXPECT_EQ(toUString(elements[0].bstrVal), u"TEXT,*LINE");
    EXPECT_EQ(toUString(elements[1].bstrVal), withZero);
}

TEST(Variant, ReadersConvertWhatTheHostMaySendAndRejectTheRest) {
    EXPECT_EQ(Variant::int32(-5).toInt64(u"ObjectID"), -5);
    // This value fits neither 32 bits nor a double: cut to 32 bits it would give 1, and a double,
    // with 53 significant bits, would lose the final 1.
    EXPECT_EQ(Variant::int64(0x7FFFFFFF00000001).toInt64(u"ObjectID"), 0x7FFFFFFF00000001);
    EXPECT_EQ(Variant::string(u"12").toInt32(u"Count"), 12);
    EXPECT_EQ(Variant::point({1.5, -2, 3}).toPoint(u"StartPoint"), (Point{1.5, -2, 3}));
    EXPECT_EQ(Variant::doubles({}).toDoubles(u"Coordinates"), std::vector<double>{});
    EXPECT_TRUE(Variant::int32(-1).toBool(u"Closed"));

    // An array whose bounds start at 1 is read whole.
    SAFEARRAYBOUND bounds{2, 1};
    // The bound means two elements from index 1, so the valid indexes are 1 and 2. pvData ignores
    // the lower bound: its slot 1 is the array's index 2, and slot 0 keeps the zero it was created
    // with, which gives {0, 7}.
    SAFEARRAY* oneBased = SafeArrayCreate(VT_R8, 1, &bounds);
    static_cast<double*>(oneBased->pvData)[1] = 7;
    EXPECT_EQ(Variant::adoptArray(VT_R8, oneBased).toDoubles(u"Coordinates"), (std::vector<double>{0, 7}));

    struct Failure {
        const char* name;
        std::function<void()> read;
        HRESULT result;
    };
    // A value of the wrong type gives DISP_E_TYPEMISMATCH, while a null pointer of the right type
    // gives E_POINTER.
    for (const Failure& f : {
             Failure{"two numbers as a point",
                     [] {
                         Variant::doubles({1, 2}).toPoint(u"p");
                     },
                     DISP_E_TYPEMISMATCH},
             Failure{"shorts as numbers", [] { Variant::shorts({1}).toDoubles(u"p"); }, DISP_E_TYPEMISMATCH},
             Failure{"text as a count", [] { Variant::string(u"x").toInt32(u"Count"); }, DISP_E_TYPEMISMATCH},
             Failure{"no object", [] { Variant::object(nullptr).toObject(u"Item"); }, E_POINTER},
             Failure{"empty as an object", [] { Variant().toObject(u"Item"); }, DISP_E_TYPEMISMATCH},
         }) {
        try {
            f.read();
            ADD_FAILURE() << f.name << " was accepted";
        } catch (const ComError& error) {
            EXPECT_EQ(error.result(), f.result) << f.name;
        }
    }
}

// An automation object that only counts its references, to show that a reading takes and gives back its own.
class CountedObject : public IDispatch {
public:
    // The comparisons are evaluated before the assignment, so *object gets this for the two known
    // interfaces and null for the rest, as COM asks on E_NOINTERFACE. A success counts one
    // reference for the caller.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown || iid == IID_IDispatch ? this : nullptr;
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Does not delete at zero: the tests keep these objects on the stack and read the count
    // afterwards. It starts at 1 for the test's own reference, so 1 at the end means that all
    // others were given back.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    ULONG references = 1;
};

// A one-dimensional array of elementType from lower on, each element put as the array takes it.
Variant arrayOf(VARTYPE elementType, LONG lower, const std::vector<void*>& elements) {
    SAFEARRAYBOUND bounds{static_cast<ULONG>(elements.size()), lower};
    SAFEARRAY* array = SafeArrayCreate(elementType, 1, &bounds);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        LONG index = lower + static_cast<LONG>(i);
        // The put copies a VARIANT and counts a reference for an object. For VT_DISPATCH it takes
        // the interface pointer itself, for VT_VARIANT a pointer to the VARIANT, which is why the
        // elements come as void*.
        EXPECT_EQ(SafeArrayPutElement(array, &index, elements[i]), S_OK);
    }
    return Variant::adoptArray(elementType, array);
}

// The attributes of a block reference come as an array of objects, typed either way, from any lower bound; a
// reference without attributes may give nothing at all.
TEST(Variant, ObjectArraysAreReadInEitherElementTypeAndTheirReferencesGivenBack) {
    CountedObject first, second;
    {
        Variant asObjects =
            arrayOf(VT_DISPATCH, 1, {static_cast<IDispatch*>(&first), static_cast<IDispatch*>(&second)});
        // This VARIANT borrows second without counting it and must not be cleared; the array's
        // copy takes its own reference.
        VARIANT element{};
        element.vt = VT_DISPATCH;
        element.pdispVal = &second;
        Variant asVariants = arrayOf(VT_VARIANT, 0, {&element});
        const auto objects = asObjects.toObjects(u"GetAttributes");
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0].get(), &first);
        EXPECT_EQ(objects[1].get(), &second);
        const auto fromVariants = asVariants.toObjects(u"GetAttributes");
        ASSERT_EQ(fromVariants.size(), 1u);
        EXPECT_EQ(fromVariants[0].get(), &second);
        EXPECT_TRUE(Variant().toObjects(u"GetAttributes").empty());
        EXPECT_TRUE(arrayOf(VT_DISPATCH, 0, {}).toObjects(u"GetAttributes").empty());
    }
    // The holders lived in the block above and are gone here. The two arrays alone had raised
    // second from 1 to 3.
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 1u);

    VARIANT text{};
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"TAG");
    struct Failure {
        const char* name;
        Variant value;
        HRESULT result;
    };
    Failure failures[] = {
        {"a variant that holds no object", arrayOf(VT_VARIANT, 0, {&text}), DISP_E_TYPEMISMATCH},
        {"an empty object", arrayOf(VT_DISPATCH, 0, {static_cast<IDispatch*>(nullptr)}), E_POINTER},
        {"numbers", Variant::doubles({1}), DISP_E_TYPEMISMATCH},
        {"one object, not an array", Variant::object(&first), DISP_E_TYPEMISMATCH},
    };
    // The array holds its own copy of the string, so the test's BSTR can be freed before the
    // failures are read.
    VariantClear(&text);
    for (const Failure& f : failures) {
        try {
            f.value.toObjects(u"GetAttributes");
            ADD_FAILURE() << f.name << " was accepted";
        } catch (const ComError& error) {
            EXPECT_EQ(error.result(), f.result) << f.name;
        }
    }
}

// Plays a host that leaves the details out of EXCEPINFO until asked: description and scode are set
// only when the receiver calls this through pfnDeferredFillIn.
HRESULT STDMETHODCALLTYPE fillInLater(EXCEPINFO* info) {
    info->bstrDescription = SysAllocString(L"Filled in later.");
    info->scode = E_INVALIDARG;
    return S_OK;
}

TEST(ComError, CarriesTheHostsTextTheMemberAndTheResult) {
    EXCEPINFO immediate{};
    immediate.bstrSource = SysAllocString(L"BricscadApp");
    immediate.bstrDescription = SysAllocString(L"キー名が不正です");
    immediate.scode = E_FAIL;
    const ComError error = exceptionError(u"Add", immediate);
    EXPECT_EQ(error.message(), u"キー名が不正です (Add, HRESULT 0x80004005)");
    EXPECT_EQ(error.result(), E_FAIL);
    EXPECT_EQ(immediate.bstrDescription, nullptr); // taken over and freed

    EXCEPINFO deferred{};
    deferred.pfnDeferredFillIn = fillInLater;
    // Both the text and 0x80070057, which is E_INVALIDARG, exist only after the callback has run.
    EXPECT_EQ(exceptionError(u"Regen", deferred).message(), u"Filled in later. (Regen, HRESULT 0x80070057)");

    // With neither a code nor a callback the result must still be a failure: a zero scode would
    // read as S_OK.
    EXCEPINFO silent{};
    EXPECT_EQ(exceptionError(u"Delete", silent).result(), DISP_E_EXCEPTION);

    // Without a text from the host the system's text for the result stands in.
    const UString systemText = systemMessage(E_OUTOFMEMORY);
    EXPECT_FALSE(systemText.empty());
    EXPECT_EQ(ComError(E_OUTOFMEMORY, u"Copy", u"").message(), systemText + u" (Copy, HRESULT 0x8007000E)");
    EXPECT_EQ(systemText.find(u'\n'), UString::npos);
}

TEST(RetryingMessageFilter, RetriesOnlyABusyHostAndOnlyWithinTheLimit) {
    struct Case {
        DWORD elapsed;
        DWORD rejectType;
        bool retried;
    };
    auto* filter = new RetryingMessageFilter(std::chrono::milliseconds(1000));
    // The limit is 1000 ms: 999 is still inside it, 1000 is not. SERVERCALL_REJECTED is final even
    // at 0 ms.
    for (const Case& c : {Case{0, SERVERCALL_RETRYLATER, true}, Case{999, SERVERCALL_RETRYLATER, true},
                          Case{1000, SERVERCALL_RETRYLATER, false}, Case{0, SERVERCALL_REJECTED, false}}) {
        const DWORD answer = filter->RetryRejectedCall(nullptr, c.elapsed, c.rejectType);
        if (c.retried) {
            // Below 100 COM would send again at once and spin against the busy host.
            EXPECT_GE(answer, 100u) << c.elapsed;
            // -1 cancels the call, but as a DWORD it is 0xFFFFFFFF and would pass the check for at
            // least 100.
            EXPECT_NE(answer, static_cast<DWORD>(-1));
        } else {
            EXPECT_EQ(answer, static_cast<DWORD>(-1)) << c.elapsed;
        }
    }
    filter->Release();
}

TEST(RetryingMessageFilter, RegistrationGivesTheThreadItsFormerFilterBack) {
    // COM keeps a message filter per thread of a single-threaded apartment. The apartment is
    // declared first so that it ends last, after the pointers to the filters.
    ComApartment apartment;
    auto* former = new RetryingMessageFilter(std::chrono::milliseconds(1));
    ComPtr<IMessageFilter> none;
    ASSERT_EQ(CoRegisterMessageFilter(former, none.put()), S_OK);
    {
        MessageFilterRegistration registration(std::chrono::milliseconds(1000));
        ComPtr<IMessageFilter> current;
        // COM has no call to read the filter, only to replace it: registering null hands out the
        // current one. It is registered again below so that the registration ends with its own
        // filter in place.
        CoRegisterMessageFilter(nullptr, current.put());
        EXPECT_NE(current.get(), former);
        EXPECT_NE(current.get(), nullptr);
        CoRegisterMessageFilter(current.get(), nullptr);
    }
    ComPtr<IMessageFilter> restored;
    CoRegisterMessageFilter(nullptr, restored.put());
    EXPECT_EQ(restored.get(), former);
    former->Release();
}

} // namespace
} // namespace qv::host::com
