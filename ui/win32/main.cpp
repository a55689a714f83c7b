/*
 * Sets up COM and the common controls, builds the services the program's windows need, then shows
 * them and runs the message loop.
 */
#include "host/com/com_apartment.h"
#include "host/com/com_automation_server.h"
#include "platform/win/system_width_mapping.h"
#include "platform/win/win32_window_system.h"
#include "ui/win32/program_windows.h"
#include "ui/win32/settings_file.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The host's objects need a single-threaded apartment on the window's thread.
    qv::host::com::ComApartment apartment;
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                              ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    // Must precede the windows: creating an up-down or progress control fails while its class is
    // unregistered.
    InitCommonControlsEx(&controls);

    const auto settings = qv::win32::openSettingsFile(qv::win32::settingsPathFor(qv::win32::executablePath()));
    qv::host::com::ComAutomationServer server;
    qv::platform::win::Win32WindowSystem windows;
    const qv::platform::win::SystemWidthMapping widthMapping;
    // Declared last, so destroyed first: the settings, server and other objects passed in outlive
    // it, and the apartment outlives them all.
    qv::win32::ProgramWindows program(*settings, server, windows, widthMapping);
    program.show();
    return qv::win32::runMessageLoop();
}
