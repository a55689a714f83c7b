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
    // Right of the upper strip's last control.
    static constexpr int kStripMargin = 10;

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
    // How much wider than its designed place a control must be for its whole caption, in pixels.
    int captionOverflow(const Placed& p) const;
    // For each placed control, how far it moves right and how much wider it gets for the captions that do not fit.
    std::vector<int> stripShifts(std::vector<int>& widening) const;
    // How far the upper strip reaches past the design's right margin.
    int stripOverflow() const;
    // Widens the window when the upper strip needs more room than the design gives it.
    void fitStrip();
    void applyFonts();
    void showWindowModel();
    // The window's bounds when neither maximised nor minimised.
    RECT normalBounds() const;
    // The outer width the design and the upper strip's captions need.
    int minimumWidth() const;
    // The bounds moved and, if need be, shrunk onto the work area of the monitor nearest to them.
    RECT onWorkArea(const RECT& wanted) const;
    void windowMoved();
    bool notify(const NMHDR& header);
    void changeResolution(int dpi, const RECT& suggested);
    // The control that had the focus when the window was last active, else the grid, takes it.
    void restoreFocus();
    void focusGrid();

    TzarnVNTForm& form_;
    std::unique_ptr<FontSet> fonts_;
    CommandRouter commands_;
    PopupMenu popup_;
    std::unique_ptr<GridWindow> grid_;
    std::unique_ptr<MemoView> memo_;
    std::vector<Placed> placed_;
    HWND statusBar_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool showingModel_ = false;
};

// Tab and Shift+Tab between the main window's controls, for every message loop of the program: true when the
// message was such a key and has been handled.
bool routeDialogKeys(MSG& message);

} // namespace qv::win32
