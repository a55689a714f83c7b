#pragma once
// The program's windows over an in-memory host.
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "scripted/message_boxes.h"
#include "tests/support/fake_platform.h"
#include "text/portable_width_mapping.h"
#include "ui/qt/program_windows.h"

namespace qv::testing {

using scripted::acceptMessageBoxes;

struct GuiFixture {
    static constexpr host::WindowHandle kHostWindow = 0x5150;

    explicit GuiFixture(IniFile& settings) : program(settings, server, windows, portableWidthMapping()) {
        windows.windows.push_back({kHostWindow, u"AutoCAD 2016 - [table.dwg]", u"Afx:400000:8:10003:0:1234"});
        program.show();
        // Without a window manager nothing activates a window that is shown.
        program.mainWindow().activateWindow();
    }
    GuiFixture() : GuiFixture(memoryIni) {}

    TzarnVNTForm& form() { return program.form(); }
    qt::ZarnVNTWindow& window() { return program.mainWindow(); }
    template <class Widget>
    Widget& child(const char* name) {
        auto* widget = window().findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            throw std::logic_error(std::string("no control ") + name);
        return *widget;
    }

    // A 2 x 2 table ruled by a closed polyline and two lines, with three texts.
    void drawSmallTable();

    MemoryIni memoryIni;
    host::memory::MemoryDrawing drawing;
    host::memory::MemoryWindowSystem windows;
    host::memory::MemoryAutomationServer server{drawing, kHostWindow};
    qt::ProgramWindows program;
};

} // namespace qv::testing
