#pragma once
// The clock, the pause and the key state as the Windows platform reads them.
#include <cstdint>

namespace qv::platform::win {

// Milliseconds since the system started, wrapping at 2^32 as the tool's elapsed-time arithmetic expects.
std::uint32_t tickCount();
void sleepMilliseconds(int milliseconds);
// Whether the key was down when the message being handled was posted (not the live keyboard state), so a key
// handler sees the modifiers that belonged to its key.
bool ctrlHeld();
bool shiftHeld();

} // namespace qv::platform::win
