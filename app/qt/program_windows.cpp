/*
 * Puts the desktop services, the form and its window together, then starts the form.
 */
#include "app/qt/program_windows.h"

#include "app/qt/fonts.h"

namespace qv::qt {

ProgramWindows::ProgramWindows(IniFile& settings, host::AutomationServer& server, host::WindowSystem& windows)
    : platform_(gridFont()), form_(FormServices{platform_, settings, server, windows}),
      mainWindow_(std::make_unique<ZarnVNTWindow>(form_)) {
    platform_.setMainWindow(mainWindow_.get());
    // Through dispatch, an exception from FormCreate becomes an error report instead of leaving
    // the constructor.
    form_.dispatch([this] { form_.FormCreate(); });
}

void ProgramWindows::show() {
    mainWindow_->show();
    mainWindow_->activateWindow();
}

} // namespace qv::qt
