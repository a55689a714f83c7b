#pragma once
// The windows of one run of the program over the services they use: the form with its desktop services and
// the main window that shows it.
#include "app/zarn_vnt_form.h"
#include "ui/qt/input_list_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/text_tikan_dialog.h"

#include <memory>

namespace qv::qt {

class ProgramWindows {
public:
    // Creates the main window and runs the form's creation handler (settings read, window placed).
    ProgramWindows(IniFile& settings, host::AutomationServer& server, host::WindowSystem& windows,
                   const WidthMapping& widthMapping);

    void show();

    TzarnVNTForm& form() { return form_; }
    ZarnVNTWindow& mainWindow() { return *mainWindow_; }
    QtPlatform& platform() { return platform_; }

private:
    QtPlatform platform_;
    TzarnVNTForm form_;
    // Destroyed before the form, whose models its widgets observe.
    std::unique_ptr<ZarnVNTWindow> mainWindow_;
    // Children of the main window, which deletes them.
    TextTikanDialog* textTikan_;
    InputListWindow* inputList_;
};

} // namespace qv::qt
