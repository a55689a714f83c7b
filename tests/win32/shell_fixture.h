#pragma once
// The Win32 shell's real windows over the in-memory host, driven as a person drives them.
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "tests/support/fake_platform.h"
#include "tests/win32/shell_input.h"
#include "ui/win32/program_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace qv::win32::testing {

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    // Over a settings file that holds these keys of the section AcadVNT.
    explicit ShellTest(std::initializer_list<std::pair<const char16_t*, const char16_t*>> stored);
    ~ShellTest() override;

    TzarnVNTForm& form() { return program_->form(); }
    MainWindow& mainWindow() { return program_->mainWindow(); }
    ProgramWindows& program() { return *program_; }
    HWND control(ControlId id) { return mainWindow().control(id); }

    // 取得 with the scripted pick of the whole table; the grid then shows it.
    void acquire();
    // A left click (two for a double click) at the middle of the cell.
    void clickCell(int col, int row, int clicks = 1);
    // Makes the main window the foreground window with the grid focused, as after a click into it.
    void focusGrid();
    // The pointer moved by the system's input onto the lower middle of the cell; the text of the tooltip that
    // shows there, none when no tooltip shows.
    std::optional<UString> tooltipOverCell(int col, int row);

    host::memory::MemoryDrawing drawing_{u"C:\\drawings\\shell.dwg"};
    qv::testing::MemoryIni settings_;

private:
    std::unique_ptr<host::memory::MemoryAutomationServer> server_;
    host::memory::MemoryWindowSystem windows_;
    std::unique_ptr<ProgramWindows> program_;
};

} // namespace qv::win32::testing
