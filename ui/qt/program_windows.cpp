/*
 * Builds the platform, the form, the main window and its two dialogs in dependency order, then
 * runs the form's creation handler.
 */
#include "ui/qt/program_windows.h"

#include "ui/qt/fonts.h"

namespace qv::qt {

ProgramWindows::ProgramWindows(IniFile& settings, host::AutomationServer& server, host::WindowSystem& windows,
                               const WidthMapping& widthMapping)
    : platform_(gridFont()), form_(FormServices{platform_, settings, server, windows, widthMapping}),
      mainWindow_(std::make_unique<ZarnVNTWindow>(form_)),
      textTikan_(new TextTikanDialog(form_.nTextTikanForm, form_, mainWindow_.get())),
      inputList_(new InputListWindow(form_.InputListForm, form_, mainWindow_.get())) {
    // The form needs the platform and the windows need the form, so the platform learns of the
    // windows only here, before FormCreate runs.
    platform_.setMainWindow(mainWindow_.get());
    platform_.setGridViewport(mainWindow_->grid().viewport());
    platform_.setDialogs(inputList_, textTikan_);
    form_.dispatch([this] { form_.FormCreate(); });
}

void ProgramWindows::show() {
    mainWindow_->show();
    mainWindow_->activateWindow();
}

} // namespace qv::qt
