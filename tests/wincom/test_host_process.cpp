/*
 * Starts the test host as a child process and polls the running object table until the host's
 * class appears there. One stop routine serves both the failed start and the destructor: it asks
 * the host to quit over COM, waits, and ends the process by force if it is still alive. The
 * process handles are the only state, and a null process handle means there is nothing left to
 * stop.
 */
#include "tests/wincom/test_host_process.h"

#include "host/com/com_error.h"
#include "host/com/com_ptr.h"
#include "host/com/dispatch.h"
#include "tests/wincom/round_drawing.h"

#include <oleauto.h>

#include <string>

namespace qv::wincom {
namespace {

std::wstring besideThisProgram(const wchar_t* fileName) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring full(path, length);
    // Without a separator, npos + 1 wraps to 0 and the bare file name is returned.
    return full.substr(0, full.find_last_of(L"\\/") + 1) + fileName;
}

host::com::ComPtr<IUnknown> runningHost() {
    host::com::ComPtr<IUnknown> running;
    if (FAILED(GetActiveObject(kTestHostClass, nullptr, running.put())))
        return {};
    return running;
}

} // namespace

TestHostProcess::TestHostProcess(const wchar_t* arguments) {
    // The quotes keep a path with blanks as one argument. CreateProcessW may write into the
    // command line, so it needs this modifiable string.
    std::wstring commandLine = L"\"" + besideThisProgram(L"wincom_test_host.exe") + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
        throw host::com::ComError(HRESULT_FROM_WIN32(GetLastError()), u"CreateProcessW",
                                  u"The test host cannot be started.");
    // The host registers itself once its windows exist; a process start under wine takes a second or two, more
    // on a loaded machine.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (runningHost())
            return;
        // The wait doubles as the polling delay, about 30 seconds over 300 rounds, and ends the
        // loop early if the host exits.
        if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0)
            break;
    }
    // A throwing constructor gets no destructor call, so the process and its handles must be
    // released here.
    stop();
    throw host::com::ComError(MK_E_UNAVAILABLE, u"GetActiveObject", u"The test host did not register itself.");
}

TestHostProcess::~TestHostProcess() {
    stop();
}

void TestHostProcess::stop() {
    if (!process_.hProcess)
        return;
    if (const auto running = runningHost()) {
        try {
            host::com::ComPtr<IDispatch> application;
            if (SUCCEEDED(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.put()))))
                host::com::Dispatch(application).call(u"Quit");
        } catch (const std::exception&) {
            // A host that cannot take the call is ended below all the same.
        }
    }
    // Both COM references are already released at this point, so they cannot keep the host alive
    // during the wait.
    if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    // Makes a second call, such as the destructor's after an explicit stop, return at once.
    process_ = {};
}

} // namespace qv::wincom
