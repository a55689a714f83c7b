// The host link's window search and command delivery over the real window functions, with windows of this
// process standing in for the host's.
#include "host/acad_ctrl.h"
#include "host/host_link.h"
#include "platform/win/win32_window_system.h"
#include "tests/wincom/round_drawing.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace qv::platform::win {
namespace {

// Shared by every window of this file, so a test that checks it clears it first.
std::vector<UString> received;

// Records each WM_COPYDATA as "dwData:cbData:text". The size counts bytes, so 4 bytes become 2
// UTF-16 units, including any terminator that was sent. The text is copied because the sender's
// data is valid only during the call.
LRESULT CALLBACK recordCopyData(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        received.push_back(decimal(static_cast<std::int64_t>(data.dwData)) + u":" + decimal(data.cbData) + u":" +
                           UString(static_cast<const char16_t*>(data.lpData), data.cbData / 2));
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Owns one window whose class is registered under the given name. Results are not checked here: a
// failed creation leaves a null handle, which a test can assert on. The window must be destroyed
// on the thread that created it.
class TopLevelWindow {
public:
    TopLevelWindow(std::u16string_view className, std::u16string_view title) {
        // The copy supplies a terminated string and must outlive CreateWindowExW, which reads the
        // class name through the same pointer.
        const UString name(className);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = recordCopyData;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(name.c_str());
        RegisterClassW(&windowClass);
        const UString caption(title);
        window_ =
            CreateWindowExW(0, windowClass.lpszClassName, reinterpret_cast<const wchar_t*>(caption.c_str()),
                            WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;
    ~TopLevelWindow() { close(); }

    void close() {
        if (window_)
            DestroyWindow(window_);
        // Clearing the handle lets a test close the window early without the destructor destroying
        // it again.
        window_ = nullptr;
    }
    HWND handle() const { return window_; }
    host::WindowHandle id() const { return reinterpret_cast<host::WindowHandle>(window_); }

private:
    HWND window_ = nullptr;
};

TEST(Win32WindowSystem, TitleAndClassAreReadThroughBuffersOfTheGivenSize) {
    const UString longTitle(300, u'T');
    TopLevelWindow window(u"Afx:Qv:8:LongTitle", longTitle);
    ASSERT_TRUE(window.handle());
    Win32WindowSystem windows;
    EXPECT_EQ(windows.windowTitle(window.id(), host::kWindowTextBufferUnits), UString(254, u'T'));
    EXPECT_EQ(windows.className(window.id(), host::kWindowTextBufferUnits), u"Afx:Qv:8:LongTitle");
    // The size includes the terminator, so 5 units leave room for four characters.
    EXPECT_EQ(windows.className(window.id(), 5), u"Afx:");
}

TEST(Win32WindowSystem, FindsTheHostFrameAndDeliversTheCancelCommand) {
    received.clear();
    TopLevelWindow frame(wincom::kHostFrameClass, wincom::kHostFrameTitle);
    TopLevelWindow decoy(wincom::kDecoyClass, wincom::kDecoyTitle);
    // This title is the bare name with nothing after it, and the search must pass over it just as
    // it does the decoy.
    TopLevelWindow noBlank(u"AfxMDIFrame140u", u"AutoCAD");
    ASSERT_TRUE(frame.handle() && decoy.handle() && noBlank.handle());

    Win32WindowSystem windows;
    host::AcadCtrl2016 control(windows);
    EXPECT_EQ(control.FindAcadWindow(), frame.id());
    ASSERT_TRUE(control.SendAcadCommand(host::kCancelCommand));
    // One message with dwData 1 and 4 bytes: the character 3 and its terminating zero. The zero is
    // appended separately because building a string from a literal stops at the first zero. The
    // window belongs to this thread, so its procedure has already run when the command returns.
    EXPECT_EQ(received, std::vector<UString>{UString(u"1:4:\u0003") + u'\0'});
    MSG posted;
    EXPECT_TRUE(PeekMessageW(&posted, frame.handle(), WM_NULL, WM_NULL, PM_REMOVE));

    frame.close();
    // With the frame gone the command must fail although the other two windows still exist; the
    // unchanged count shows that neither of them received it.
    EXPECT_FALSE(control.SendAcadCommand(host::kCancelCommand));
    EXPECT_EQ(received.size(), 1u);
}

TEST(Win32WindowSystem, IconicStateFollowsTheWindow) {
    TopLevelWindow window(u"QvIconic", u"AutoCAD 2016");
    Win32WindowSystem windows;
    // Minimizing through the real call means the checks read the state the system keeps, before
    // and after openIcon restores the window.
    ShowWindow(window.handle(), SW_MINIMIZE);
    EXPECT_TRUE(windows.isIconic(window.id()));
    windows.openIcon(window.id());
    EXPECT_FALSE(windows.isIconic(window.id()));
}

} // namespace
} // namespace qv::platform::win
