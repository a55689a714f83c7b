/*
 * Builds the form on its platform services, then the windows on the form, and runs the message
 * loop. The main window comes first because the other two take its handle and scale.
 */
#include "ui/win32/program_windows.h"

namespace qv::win32 {

ProgramWindows::ProgramWindows(IniFile& settings, host::AutomationServer& server, host::WindowSystem& windows,
                               const WidthMapping& widthMapping)
    : form_(FormServices{platform_, settings, server, windows, widthMapping}),
      mainWindow_(std::make_unique<MainWindow>(form_)),
      replaceDialog_(std::make_unique<ReplaceDialog>(form_.nTextTikanForm, form_, mainWindow_->handle(),
                                                     mainWindow_->fonts().scale())),
      candidatePopup_(std::make_unique<CandidatePopup>(form_.InputListForm, form_, mainWindow_->handle(),
                                                       mainWindow_->fonts().scale())) {
    // The platform must know its windows before FormCreate runs, since the form reaches them
    // through it.
    platform_.setMainWindow(mainWindow_->handle());
    platform_.setGrid(&mainWindow_->grid());
    platform_.setDialogs(candidatePopup_.get(), replaceDialog_.get());
    form_.dispatch([this] { form_.FormCreate(); });
}

void ProgramWindows::show() {
    ShowWindow(mainWindow_->handle(), form_.Window.Maximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(mainWindow_->handle());
    SetFocus(mainWindow_->grid().handle());
}

int runMessageLoop() {
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message used up as a dialog key must not be dispatched again.
        if (routeDialogKeys(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

} // namespace qv::win32
