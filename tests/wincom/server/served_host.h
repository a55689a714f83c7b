#pragma once
// The in-memory host's object model served through IDispatch, plus what only the tests ask the host: the
// commands its frame window received, the drawing as text, and the end of the server.
#include "host/memory/memory_drawing.h"
#include "tests/wincom/server/served_object.h"

#include <windows.h>

namespace qv::wincom {

struct TestHostState {
    host::memory::MemoryDrawing& drawing;
    HWND frame = nullptr;
    // "dwData:cbData:text" for every WM_COPYDATA the frame window took.
    std::vector<UString> commands;
};

// The application object, holding the one reference its creator gets.
ServedObject* newServedApplication(TestHostState& state);

} // namespace qv::wincom
