#pragma once
// The windows of one run of the program over the services they use, made in the program's order: the main
// window, then the replace dialog, then the candidate popup, the last two hidden until used.
#include "app/zarn_vnt_form.h"
#include "ui/win32/candidate_popup.h"
#include "ui/win32/main_window.h"
#include "ui/win32/replace_dialog.h"
#include "ui/win32/win32_platform.h"

#include <memory>

namespace qv::win32 {

class ProgramWindows {
public:
    // Creates the windows and runs the form's creation handler (settings read, window placed).
    ProgramWindows(IniFile& settings, host::AutomationServer& server, host::WindowSystem& windows,
                   const WidthMapping& widthMapping);

    void show();

    TzarnVNTForm& form() { return form_; }
    MainWindow& mainWindow() { return *mainWindow_; }
    ReplaceDialog& replaceDialog() { return *replaceDialog_; }
    CandidatePopup& candidatePopup() { return *candidatePopup_; }

private:
    Win32Platform platform_;
    TzarnVNTForm form_;
    // Destroyed before the form, whose models they observe.
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ReplaceDialog> replaceDialog_;
    std::unique_ptr<CandidatePopup> candidatePopup_;
};

// The program's message loop, until the main window is gone; returns the exit code.
int runMessageLoop();

} // namespace qv::win32
