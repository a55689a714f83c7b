// A stand-in for the host on Windows: serves a tiny drawing of the in-memory host through IDispatch from its own
// process, registered as the running object of the test class, with a frame window that passes the host window
// test and a decoy that does not.
#include "host/com/com_apartment.h"
#include "host/com/com_ptr.h"
#include "tests/wincom/round_drawing.h"
#include "tests/wincom/server/interface_registration.h"
#include "tests/wincom/server/served_host.h"

#include <oleauto.h>

#include <cstdio>

namespace {

using namespace qv;
using namespace qv::wincom;

TestHostState* gState = nullptr;

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && gState) {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* units = static_cast<const char16_t*>(data.lpData);
        const std::size_t count = data.cbData / 2;
        // The text without its terminating zero; a record without one shows as such.
        UString text(units, count);
        if (!text.empty() && text.back() == u'\0')
            text.pop_back();
        else
            text += u"<no terminator>";
        gState->commands.push_back(decimal(static_cast<std::int64_t>(data.dwData)) + u":" + decimal(data.cbData) +
                                   u":" + text);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeWindow(const char16_t* className, const char16_t* title) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = frameProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(className);
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, reinterpret_cast<const wchar_t*>(title), WS_OVERLAPPEDWINDOW,
                           0, 0, 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
}

// frameTitle: the frame's title, the one the title test looks for unless told otherwise; build: the drawing served.
int serve(const char16_t* frameTitle, void (*build)(host::memory::MemoryDrawing&)) {
    host::com::ComApartment apartment;
    host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
    build(drawing);
    TestHostState state{drawing, nullptr, {}};
    gState = &state;
    state.frame = makeWindow(kHostFrameClass, frameTitle);
    const HWND decoy = makeWindow(kDecoyClass, kDecoyTitle);
    if (!state.frame || !decoy) {
        std::fprintf(stderr, "test host: cannot create its windows\n");
        return 1;
    }

    const auto application = host::com::ComPtr<IDispatch>::adopt(newServedApplication(state));
    DWORD registration = 0;
    if (FAILED(RegisterActiveObject(application.get(), kTestHostClass, ACTIVEOBJECT_STRONG, &registration))) {
        std::fprintf(stderr, "test host: cannot register as the active object\n");
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    RevokeActiveObject(registration, nullptr);
    CoDisconnectObject(application.get(), 0);
    DestroyWindow(decoy);
    DestroyWindow(state.frame);
    gState = nullptr;
    return 0;
}

} // namespace

// With "/register <type library path>" it only registers itself in the prefix and ends; with "/own-name" its frame
// is titled as the real host titles it; with "/paragraphs" it serves the round's table captioned partly in MTEXT,
// with "/blocks" drawn as a block reference with attributes, with "/table" a table object.
int wmain(int argc, wchar_t** argv) {
    try {
        if (argc == 3 && std::wstring(argv[1]) == L"/register") {
            host::com::ComApartment apartment;
            registerTestHost(argv[2]);
            return 0;
        }
        const std::wstring option = argc == 2 ? argv[1] : L"";
        void (*build)(host::memory::MemoryDrawing&) = buildRoundDrawing;
        if (option == L"/paragraphs")
            build = buildParagraphRoundDrawing;
        else if (option == L"/blocks")
            build = buildBlockRoundDrawing;
        else if (option == L"/table")
            build = buildTableRoundDrawing;
        return serve(option == L"/own-name" ? kOwnNameFrameTitle : kHostFrameTitle, build);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "test host: %s\n", error.what());
        return 1;
    }
}
