/*
 * Answers window queries from a plain vector of records. Lookups by handle go through find, which
 * passes over records whose exists flag is off, and the title and class readers then cut the text
 * as a buffer of the given size would. Copy data is kept in one list and named calls in another,
 * so the order between the two lists is not recorded.
 */
#include "host/memory/memory_windows.h"

namespace qv::host::memory {

UString MemoryWindowSystem::Delivery::text() const {
    UString out;
    // Stops at the first zero unit, so a terminator stored in the record is left out: 'a', 'b', 0
    // reads as "ab".
    for (char16_t unit : record.lpData) {
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    return out;
}

// The pointer leads into the windows vector and holds only until that vector grows or shrinks.
FakeWindow* MemoryWindowSystem::find(WindowHandle window) {
    for (FakeWindow& w : windows)
        if (w.handle == window && w.exists)
            return &w;
    return nullptr;
}

void MemoryWindowSystem::note(const char* what, WindowHandle window) {
    events.push_back(std::string(what) + "(" + std::to_string(window) + ")");
}

void MemoryWindowSystem::enumerateTopLevel(const std::function<bool(WindowHandle)>& visit) {
    for (const FakeWindow& w : windows)
        if (w.exists && !visit(w.handle))
            return;
}

static UString clipped(const UString& text, int bufferUnits) {
    // One unit is kept back for the terminating zero: a buffer of 4 turns "Model" into "Mod", and
    // a size of 1 or less gives an empty text.
    return text.substr(0, static_cast<std::size_t>(bufferUnits > 0 ? bufferUnits - 1 : 0));
}

UString MemoryWindowSystem::windowTitle(WindowHandle window, int bufferUnits) {
    const FakeWindow* w = find(window);
    return w ? clipped(w->title, bufferUnits) : UString();
}

UString MemoryWindowSystem::className(WindowHandle window, int bufferUnits) {
    note("className", window);
    const FakeWindow* w = find(window);
    return w ? clipped(w->className, bufferUnits) : UString();
}

bool MemoryWindowSystem::isWindow(WindowHandle window) {
    // Zero is the default handle of a record, so without this test a record never given one would
    // count as a window.
    return window != 0 && find(window) != nullptr;
}

void MemoryWindowSystem::sendCopyData(WindowHandle window, const CopyDataRecord& record) {
    copyData.push_back({window, record});
}

void MemoryWindowSystem::postNull(WindowHandle window) {
    note("postNull", window);
}

void MemoryWindowSystem::setForeground(WindowHandle window) {
    note("setForeground", window);
}

bool MemoryWindowSystem::isIconic(WindowHandle window) {
    const FakeWindow* w = find(window);
    return w && w->iconic;
}

void MemoryWindowSystem::openIcon(WindowHandle window) {
    note("openIcon", window);
    if (FakeWindow* w = find(window))
        w->iconic = false;
}

bool MemoryWindowSystem::ownedByThisProcess(WindowHandle window) {
    const FakeWindow* w = find(window);
    return w && w->own;
}

} // namespace qv::host::memory
