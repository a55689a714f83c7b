#pragma once
// The test host program (wincom_test_host.exe, built beside the tests) running in a process of its own for the
// life of this object.
#include <windows.h>

namespace qv::wincom {

class TestHostProcess {
public:
    // Starts the program with the given arguments and waits until its application object is registered as running.
    explicit TestHostProcess(const wchar_t* arguments = L"");
    TestHostProcess(const TestHostProcess&) = delete;
    TestHostProcess& operator=(const TestHostProcess&) = delete;
    // Asks the host to quit, and ends the process when it does not.
    ~TestHostProcess();

    void stop();

private:
    PROCESS_INFORMATION process_{};
};

} // namespace qv::wincom
