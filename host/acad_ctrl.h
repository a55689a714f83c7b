#pragma once
// Finding the host's main window and posting a command string to it.
#include "host/host_system.h"

#include <functional>
#include <optional>

namespace qv::host {

inline constexpr int kWindowTextBufferUnits = 255;

// The window test, split so that a window without a host title never has its class name read.
bool titleHasHostPrefix(std::u16string_view title);
bool classIsHostFrame(std::u16string_view className);

// The record for a command; none for a command longer than the 511 units the buffer holds.
std::optional<CopyDataRecord> makeCopyDataRecord(std::u16string_view command);

class AcadCtrl2016 {
public:
    explicit AcadCtrl2016(WindowSystem& windows) : windows_(windows) {}

    // Returns the first passing top-level window, or the one kept from an earlier search when none passes now.
    WindowHandle FindAcadWindow();
    // True when the command went to an existing host window. When no window passes the window test (the host
    // titles its frame with a name of its own), reportedFrame, when given, names the frame the host's automation
    // server reports; it is taken when its class is a host frame's and it is not one of the tool's own windows.
    bool SendAcadCommand(std::u16string_view command, const std::function<WindowHandle()>& reportedFrame = nullptr);
    // The command to the window the last search found, without waiting for the host: for a host that may have
    // stopped answering. False when no window was found yet.
    bool PostAcadCommand(std::u16string_view command);
    WindowHandle AcadWindow() const { return acadWindow_; }

private:
    WindowSystem& windows_;
    WindowHandle acadWindow_ = 0;
};

} // namespace qv::host
