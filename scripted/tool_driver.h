#pragma once
// The tool's real windows, reaching whatever host serves the session bus, driven as a user drives them.
#include "app/ini_file.h"
#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_window_system.h"
#include "ui/qt/program_windows.h"

#include <QStringList>

namespace qv::scripted {

class ToolDriver {
public:
    // Shows the windows and waits until the main window is active; throws std::runtime_error when it is not.
    explicit ToolDriver(IniFile& settings);

    TzarnVNTForm& form() { return program_.form(); }
    qt::ZarnVNTWindow& window() { return program_.mainWindow(); }

    // Clicks the named button and answers the message boxes it brings up; returns their texts.
    QStringList press(const char* button);
    // Clicks a cell, types into it and ends the editing with Enter; composed text arrives as from an input method.
    void typeInto(int col, int row, const QString& text);
    // Selects a cell and clears it with the Delete key.
    void clear(int col, int row);

    QStringList log();
    // The data cells as the grid shows them, row by row, tab-separated.
    QStringList cells();

private:
    void click(int col, int row);
    // Where typed keys go, as for a person typing.
    static QWidget& focused();

    host::dbus::DBusAutomationServer server_;
    host::dbus::DBusWindowSystem windows_;
    qt::ProgramWindows program_;
};

} // namespace qv::scripted
