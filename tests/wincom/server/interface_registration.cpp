/*
 * Enters the test host's class under the host's ProgID, then writes a type library with four
 * interfaces and registers it. The library must be saved and released before it is loaded from its
 * path for registration. Nothing is rolled back: a failure while the library is written leaves the
 * ProgID registered.
 */
#include "tests/wincom/server/interface_registration.h"

#include "host/com/com_error.h"
#include "host/com/com_ptr.h"
#include "host/com/host_interfaces.h"
#include "host/host_link.h"
#include "tests/wincom/round_drawing.h"

#include <oleauto.h>

namespace qv::wincom {
namespace {

using host::com::check;
using host::com::ComPtr;

constexpr GUID kLibraryId{0x1D6C0F3E, 0x52A4, 0x4B0C, {0x8E, 0x1F, 0x7A, 0x93, 0x2C, 0x4D, 0x65, 0xB0}};

// The dispinterface gets a name, an id and IDispatch as its base, but no members. The base must
// first be brought in with AddRefTypeInfo, as AddImplType takes only the reference that call
// returns.
void declareDispinterface(ICreateTypeLib2& library, ITypeInfo& dispatchInfo, const wchar_t* name, const IID& iid) {
    ComPtr<ICreateTypeInfo> info;
    check(library.CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_DISPATCH, info.put()), u"CreateTypeInfo");
    check(info->SetGuid(iid), u"SetGuid");
    HREFTYPE dispatchReference = 0;
    check(info->AddRefTypeInfo(&dispatchInfo, &dispatchReference), u"AddRefTypeInfo");
    check(info->AddImplType(0, dispatchReference), u"AddImplType");
    check(info->LayOut(), u"LayOut");
}

void registerProgId() {
    const std::wstring key = std::wstring(reinterpret_cast<const wchar_t*>(host::kHostProgId)) + L"\\CLSID";
    // A GUID in braces has 38 characters, 39 with the null, so 40 are enough.
    wchar_t classText[40];
    StringFromGUID2(kTestHostClass, classText, 40);
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, classText,
                                           static_cast<DWORD>((wcslen(classText) + 1) * sizeof(wchar_t)));
    // The registry call returns a Win32 code, not an HRESULT; 0 becomes S_OK and an error code a
    // failure.
    check(HRESULT_FROM_WIN32(status), u"RegSetKeyValueW");
}

void registerInterfaces(const std::wstring& path) {
    ComPtr<ITypeLib> standard;
    check(LoadTypeLib(L"stdole2.tlb", standard.put()), u"LoadTypeLib stdole2");
    ComPtr<ITypeInfo> dispatchInfo;
    check(standard->GetTypeInfoOfGuid(IID_IDispatch, dispatchInfo.put()), u"GetTypeInfoOfGuid IDispatch");

    ComPtr<ICreateTypeLib2> library;
    check(CreateTypeLib2(SYS_WIN64, path.c_str(), library.put()), u"CreateTypeLib2");
    check(library->SetGuid(kLibraryId), u"SetGuid");
    check(library->SetName(const_cast<LPOLESTR>(L"QvTestHostInterfaces")), u"SetName");
    check(library->SetVersion(1, 0), u"SetVersion");
    check(library->SetLcid(LOCALE_NEUTRAL), u"SetLcid");
    declareDispinterface(*library.get(), *dispatchInfo.get(), L"IAcadApplication", host::com::kIidApplication);
    declareDispinterface(*library.get(), *dispatchInfo.get(), L"IAcadLine", host::com::kIidLine);
    declareDispinterface(*library.get(), *dispatchInfo.get(), L"IAcadLWPolyline", host::com::kIidLWPolyline);
    declareDispinterface(*library.get(), *dispatchInfo.get(), L"IAcadText", host::com::kIidText);
    check(library->SaveAllChanges(), u"SaveAllChanges");
    library.reset();

    ComPtr<ITypeLib> written;
    // REGKIND_REGISTER makes the load itself write the registry entries; the loaded library is not
    // used further.
    check(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, written.put()), u"LoadTypeLibEx");
}

} // namespace

void registerTestHost(const std::wstring& typeLibraryPath) {
    registerProgId();
    registerInterfaces(typeLibraryPath);
}

} // namespace qv::wincom
