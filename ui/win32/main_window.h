#pragma once
// zarnVNTForm on screen: every control of the main window at its designed place, scaled to the monitor's
// resolution, each tied to its model in the form and kept in place by its anchors when the window is resized.
#include "ui/win32/control_binding.h"
#include "ui/win32/fonts.h"
#include "ui/win32/grid_window.h"
#include "ui/win32/memo_view.h"
#include "ui/win32/native_window.h"
#include "ui/win32/popup_menu.h"

#include <memory>
#include <vector>

namespace qv {
class TzarnVNTForm;
}

namespace qv::win32 {

// Control ids, also the names tests look the controls up by.
enum ControlId : int {
    kButton1 = 101,
    kButton2,
    kPanel2,
    kEdit3,
    kUpDown2,
    kEdit2,
    kUpDown1,
    kPanel1,
    kCheckBox2,
    kCheckBox3,
    kCheckBox4,
    kLabel1,
    kEdit1,
    kSpeedButton1,
    kStringGrid1,
    kMemo1,
    kProgressBar1,
    kStatusBar1,
};

class MainWindow : public NativeWindow {
public:
    static constexpr wchar_t kClassName[] = L"TzarnVNTForm";
    static constexpr SIZE kClientSize{635, 349};

    explicit MainWindow(TzarnVNTForm& form);

    GridWindow& grid() { return *grid_; }
    HWND control(ControlId id) const { return GetDlgItem(handle(), id); }
    const PopupMenu& popupMenu() const { return popup_; }
    const FontSet& fonts() const { return *fonts_; }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Anchor { TopLeft, AllSides, LeftRightBottom, Bottom };
    struct Placed {
        HWND control;
        RECT designed;
        Anchor anchor;
    };
    HWND add(const wchar_t* className, DWORD style, DWORD exStyle, const RECT& designed, ControlId id,
             Anchor anchor = Anchor::TopLeft);
    void buildTopStrip();
    void buildFixedCountsPanel();
    void buildOptionsPanel();
    void buildLowerPart();
    void layOut();
    void applyFonts();
    void showWindowModel();
    void windowMoved();
    bool notify(const NMHDR& header);
    void changeResolution(int dpi, const RECT& suggested);

    TzarnVNTForm& form_;
    std::unique_ptr<FontSet> fonts_;
    CommandRouter commands_;
    PopupMenu popup_;
    std::unique_ptr<GridWindow> grid_;
    std::unique_ptr<MemoView> memo_;
    std::vector<Placed> placed_;
    HWND statusBar_ = nullptr;
    bool showingModel_ = false;
};

} // namespace qv::win32
