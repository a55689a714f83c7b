#pragma once
// A main window over an in-memory host, with a host window that passes the window test.
#include "app/zarn_vnt_form.h"
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "tests/support/fake_platform.h"
#include "text/portable_width_mapping.h"

namespace qv::testing {

struct FormFixture {
    static constexpr host::WindowHandle kHostWindow = 0x5150;

    FakePlatform platform;
    MemoryIni ini;
    host::memory::MemoryDrawing drawing;
    host::memory::MemoryAutomationServer server{drawing, kHostWindow};
    host::memory::MemoryWindowSystem windows;
    TzarnVNTForm form{FormServices{platform, ini, server, windows, portableWidthMapping()}};

    FormFixture() {
        windows.windows.push_back({kHostWindow, u"AutoCAD 2016 - [table.dwg]", u"Afx:400000:8:10003:0:1234"});
        form.FormCreate();
    }

    bool errorsNone() const { return platform.errors.empty(); }

    // Picks every entity of the drawing and acquires.
    void acquireAll() {
        drawing.scriptPick(drawing.ids());
        form.Button1Click();
    }
};

} // namespace qv::testing
