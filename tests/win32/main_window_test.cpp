// The main window as it opens: every control at its place with its caption, state and font, the context menu,
// the status panels, and the input method closed in the fields that ask for it.
#include "tests/win32/shell_fixture.h"
#include "ui/win32/status_bar.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>
#include <cstdlib>
#include <imm.h>

namespace qv::win32::testing {
namespace {

// One row of the layout table. The text is read through its first character without a null check,
// so a control without a caption needs an empty string, not a null pointer. The class name is
// compared case-sensitively.
struct Expected {
    ControlId id;
    const wchar_t* className;
    const char16_t* text;
    bool enabled;
    RECT designed; // at 96 dots per inch, in the main window's client area
};

// The controls of the upper strip have to stand here from left to right, because the placement
// test carries the shift of one row over to the next. A strip control listed out of turn would be
// held to the shift of a control that is not before it on screen.
const Expected kControls[] = {
    {kButton1, L"Button", u"取得", true, {5, 3, 70, 35}},
    {kButton2, L"Button", u"更新 (Ctrl+Enter) ", false, {71, 3, 170, 35}},
    {kPanel2, L"Static", u"", true, {171, 3, 302, 35}},
    {kEdit3, L"Edit", u"0", true, {177, 8, 211, 30}},
    {kEdit2, L"Edit", u"0", true, {240, 8, 274, 30}},
    {kPanel1, L"Static", u"", true, {303, 3, 581, 35}},
    {kCheckBox2, L"Button", u"Enter:[→]", true, {309, 11, 383, 28}},
    {kCheckBox3, L"Button", u"Enter:[↓]", true, {385, 11, 459, 28}},
    {kCheckBox4, L"Button", u"a -> A", true, {461, 11, 517, 28}},
    {kLabel1, L"Static", u"許容", true, {517, 11, 545, 28}},
    {kEdit1, L"Edit", u"0.1", true, {545, 8, 577, 30}},
    {kSpeedButton1, L"Button", u"UNDO", true, {587, 3, 625, 35}},
    {kStringGrid1, L"TStringGrid", u"", true, {8, 41, 627, 256}},
    {kMemo1, L"Edit", u"", true, {0, 259, 635, 320}},
    {kProgressBar1, L"msctls_progress32", u"", true, {0, 319, 635, 331}},
};

// A control's rectangle in its parent's client coordinates. GetWindowRect answers in screen
// coordinates, and MapWindowPoints with a null source converts from those, taking the RECT as its
// two corner points. The result compares with the designed places only for direct children of the
// main window.
RECT placeInParent(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The description of the font the control says it draws with. The font handle still belongs to the
// control's side and must not be deleted here. Where a control has been given no font, the handle
// is null and the structure stays zeroed, so the face name comes back empty and a comparison
// fails.
LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

using MainWindowTest = ShellTest;

// Walks the table once and holds each control to its row, with the designed rectangle scaled to
// the window's resolution first. Heights must match exactly everywhere, while widths and left
// edges may grow in the strip.
TEST_F(MainWindowTest, EveryControlStandsAtItsPlaceWithItsCaptionAndState) {
    EXPECT_EQ(windowText(mainWindow().handle()), u"Qorvex_Vantoro  2023.2.10");
    RECT client{};
    GetClientRect(mainWindow().handle(), &client);
    const DpiScale scale = mainWindow().fonts().scale();
    // A run on a display set to another resolution says which, so that it cannot pass at 96 unnoticed.
    if (const char* expected = std::getenv("QV_EXPECT_DPI"))
        EXPECT_EQ(scale.dpi(), std::atoi(expected));
    // The window is the design's size, wider only where the upper strip's captions need it.
    EXPECT_GE(client.right, scale.px(635));
    EXPECT_EQ(client.bottom, scale.px(349));
    // The width gained over the design, which the stretched controls below the strip must take up
    // in full. At 96 dots per inch a client area 641 wide gives 6, so the grid has to end at 633
    // instead of 627 and still start at 8.
    const int extra = client.right - scale.px(635);
    int lastShift = 0;
    for (const Expected& e : kControls) {
        SCOPED_TRACE(e.id);
        HWND c = control(e.id);
        ASSERT_TRUE(c);
        wchar_t className[64]{};
        GetClassNameW(c, className, 64);
        EXPECT_STREQ(className, e.className);
        EXPECT_EQ(windowText(c), e.text);
        EXPECT_EQ(IsWindowEnabled(c) != FALSE, e.enabled);
        EXPECT_TRUE(IsWindowVisible(c));
        const RECT expected = scale.px(e.designed);
        const RECT placed = placeInParent(c);
        EXPECT_EQ(placed.top, expected.top);
        EXPECT_EQ(placed.bottom, expected.bottom);
        // 41 is the designed top of the grid. The strip's controls start at 11 or higher up, so
        // this one comparison parts the two groups, and a control placed between them would need a
        // new limit.
        if (e.designed.top >= 41) {
            // Below the strip: at the designed place, stretched with the window.
            EXPECT_EQ(placed.left, expected.left);
            EXPECT_EQ(placed.right, e.id == kStringGrid1 || e.id == kMemo1 || e.id == kProgressBar1
                                        ? expected.right + extra
                                        : expected.right);
            continue;
        }
        // In the strip: at the designed place or, where a caption needs more room than the design gives it,
        // moved right with the controls before it and widened, never narrower and always within the window.
        EXPECT_GE(placed.left, expected.left);
        // The shift may only stay or grow from left to right. If one control stands 6 pixels right
        // of its designed place, the next must be moved by at least 6, or it would eat into the
        // room the earlier one gained.
        EXPECT_GE(placed.left - expected.left, lastShift);
        lastShift = placed.left - expected.left;
        EXPECT_GE(placed.right - placed.left, expected.right - expected.left);
        EXPECT_LE(placed.right, client.right);
        if (!e.text[0])
            continue;
        // A window's device context normally starts with the system font, so the control's own
        // font has to be selected before measuring. The old one goes back in before the context is
        // released.
        HDC dc = GetDC(c);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0)));
        SIZE caption{};
        GetTextExtentPoint32W(dc, wide(e.text), static_cast<int>(UString(e.text).size()), &caption);
        SelectObject(dc, old);
        ReleaseDC(c, dc);
        const bool checkBox = e.id == kCheckBox2 || e.id == kCheckBox3 || e.id == kCheckBox4;
        // A check box shares its width with the box itself, so that is added to the caption. A
        // control 74 pixels wide with a box of 15 leaves 59 for the text. The metric is asked for
        // at the window's resolution, not the system's.
        const int box = checkBox ? GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(scale.dpi())) : 0;
        EXPECT_LE(caption.cx + box, placed.right - placed.left) << "the caption is cut";
    }
    EXPECT_TRUE(GetWindowLongW(control(kMemo1), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(GetWindowLongW(control(kEdit1), GWL_STYLE) & ES_RIGHT);
    EXPECT_TRUE(GetWindowLongW(control(kEdit3), GWL_STYLE) & ES_CENTER);
    EXPECT_TRUE(GetWindowLongW(control(kUpDown2), GWL_STYLE) & UDS_HORZ);
    EXPECT_FALSE(GetWindowLongW(control(kUpDown1), GWL_STYLE) & UDS_HORZ);
}

// A negative lfHeight asks for a character height and a positive one for a cell height, hence the
// minus sign before each scaled size. The grid's font is read from the font set itself, and the
// cell editor is checked for the same height.
TEST_F(MainWindowTest, ControlsUseTheDesignedFonts) {
    const DpiScale scale = mainWindow().fonts().scale();
    const struct {
        ControlId id;
        const wchar_t* face;
        int pixels;
    } cases[] = {{kButton1, L"Tahoma", 11}, {kMemo1, L"Tahoma", 11}, {kLabel1, L"Tahoma", 13}, {kEdit1, L"Tahoma", 11}};
    for (const auto& c : cases) {
        const LOGFONTW font = fontOf(control(c.id));
        EXPECT_STREQ(font.lfFaceName, c.face) << c.id;
        EXPECT_EQ(font.lfHeight, -scale.px(c.pixels)) << c.id;
    }
    LOGFONTW grid{};
    GetObjectW(mainWindow().fonts().grid(), sizeof(grid), &grid);
    EXPECT_STREQ(grid.lfFaceName, L"ＭＳ ゴシック");
    EXPECT_EQ(grid.lfHeight, -scale.px(13));
    EXPECT_EQ(grid.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(fontOf(mainWindow().grid().editor()).lfHeight, -scale.px(13));
}

TEST_F(MainWindowTest, FourStatusPanelsShowTheFormsTextsBesideTheHintAndNoTextIsCut) {
    HWND bar = control(kStatusBar1);
    // Reads the text back from the status bar control, not from the form's model, so the
    // comparisons cover the way from one to the other. A leading tab is the control's sign for
    // centred text: the first panel has none and stays left-aligned.
    auto panel = [bar](int index) {
        wchar_t text[128]{};
        SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return fromWide(text);
    };
    // The form sets panels 0, 1 and 3 only. Panel 2 is left alone and must show the fixed hint.
    form().StatusBar1.setPanel(0, u" ID = 0000002A");
    form().StatusBar1.setPanel(1, u"新規作成不可");
    form().StatusBar1.setPanel(3, u"未更新 1234 件");
    EXPECT_EQ(panel(0), u" ID = 0000002A");
    EXPECT_EQ(panel(1), u"\t新規作成不可");
    EXPECT_EQ(panel(2), UString(u"\t") + kStatusHint);
    EXPECT_EQ(panel(3), u"\t未更新 1234 件");

    // SB_GETPARTS returns the number of parts and fills in their right edges, not their widths. A
    // width is therefore the difference from the edge before: edges of 120, 240, 490 and 620 mean
    // 120, 120, 250 and 130.
    int edges[4]{};
    ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
    const DpiScale scale = mainWindow().fonts().scale();
    const int designed[] = {120, 120, 250, 130};
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RECT part{};
        SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
        const UString text = panel(i);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide(text), static_cast<int>(text.size()), &size);
        EXPECT_GE(edges[i] - (i > 0 ? edges[i - 1] : 0), scale.px(designed[i]));
        // The text is measured against the part's inner rectangle and has to be strictly narrower,
        // so one that just fills the part fails.
        EXPECT_LT(size.cx, part.right - part.left) << toUtf8(text);
    }
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
}

TEST_F(MainWindowTest, ContextMenuMirrorsTheMenuModels) {
    HMENU menu = mainWindow().popupMenu().handle();
    // The index here is the position in the menu, and a null pointer stands for a separator. An
    // item added to the menu moves those after it, which also affects the fixed positions used
    // below.
    const char16_t* captions[] = {u"更新",
                                  nullptr,
                                  u"カット ( Ctrl + X )",
                                  u"コピー ( Ctrl + C )",
                                  u"ペースト ( Ctrl + V )",
                                  nullptr,
                                  u"UNDO ( Ctrl + Z )",
                                  nullptr,
                                  u"置換",
                                  nullptr,
                                  u"全角->半角",
                                  u"半角->全角",
                                  nullptr,
                                  u"半角カタカナ->全角",
                                  u"半角数字->全角",
                                  u"半角アルファベット->全角",
                                  u"半角記号->全角",
                                  nullptr,
                                  u"全角カタカナ->半角",
                                  u"全角数字->半角",
                                  u"全角アルファベット->半角",
                                  u"全角記号->半角"};
    // This has to stop the test on a mismatch, since the loop runs to the menu's count and would
    // otherwise read past the end of the captions.
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(std::size(captions)));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (!captions[i]) {
            EXPECT_TRUE(state & MF_SEPARATOR) << i;
            continue;
        }
        wchar_t text[64]{};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_EQ(fromWide(text), captions[i]) << i;
        // Positions 0 and 6, 更新 and UNDO, start greyed.
        const bool enabledAtStart = i != 0 && i != 6;
        EXPECT_EQ((state & MF_GRAYED) == 0, enabledAtStart) << i;
    }
    // The change goes to the model, and the same menu handle is asked again: an existing menu must
    // follow its model without being built anew.
    form().N6.setEnabled(true);
    EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED);
}

// The input method is opened on purpose before each focus change, so that finding it closed
// afterwards is the work of the focus change. Windows of one thread share an input context by
// default, so without this the state left by the previous field could let the next one pass.
TEST_F(MainWindowTest, FieldsAndLogCloseTheInputMethodWhenTheyTakeTheFocus) {
    for (ControlId id : {kEdit1, kEdit2, kEdit3, kMemo1}) {
        HWND c = control(id);
        HIMC context = ImmGetContext(c);
        if (!context)
            GTEST_SKIP() << "this system gives the windows no input context";
        ImmSetOpenStatus(context, TRUE);
        ImmReleaseContext(c, context);
        SetFocus(c);
        context = ImmGetContext(c);
        EXPECT_FALSE(ImmGetOpenStatus(context)) << id;
        ImmReleaseContext(c, context);
    }
}

TEST_F(MainWindowTest, UpDownArrowsStepTheModelAndTheCheckBoxesFollowTheirRule) {
    acquire();
    // The grid has 4 rows, so one more fixed row is allowed.
    HWND arrows = control(kUpDown1);
    RECT r{};
    GetClientRect(arrows, &r);
    // The upper quarter of a vertical up-down control lies on its up arrow. The button is released
    // at once, before holding it could repeat the step, so the position goes from 0 to 1 and the
    // fixed rows from 1 to 2.
    SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 4));
    SendMessageW(arrows, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 4));
    settle();
    EXPECT_EQ(form().UpDown1.Position(), 1);
    EXPECT_EQ(windowText(control(kEdit2)), u"1");
    EXPECT_EQ(form().StringGrid1.FixedRows(), 2);

    // The order matters: the first box is checked so that clicking the second has something to
    // undo. Both the model and the window's own check mark are then compared.
    SendMessageW(control(kCheckBox3), BM_CLICK, 0, 0);
    SendMessageW(control(kCheckBox2), BM_CLICK, 0, 0);
    EXPECT_TRUE(form().CheckBox2.Checked());
    EXPECT_FALSE(form().CheckBox3.Checked());
    EXPECT_EQ(SendMessageW(control(kCheckBox3), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MainWindowTest, CloseWritesTheSettingsAndMovesAreKept) {
    // The flags make Windows ignore the zero size and the null window to insert after, so only the
    // position changes. It is in screen pixels and is expected back unscaled.
    SetWindowPos(mainWindow().handle(), nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowTextW(control(kEdit1), L"abc");
    SendMessageW(control(kCheckBox4), BM_CLICK, 0, 0);
    settle();
    // SendMessageW returns only after the window has handled the close, so the stored values can
    // be read straight away.
    SendMessageW(mainWindow().handle(), WM_CLOSE, 0, 0);
    auto stored = [this](const char16_t* key) { return settings_.values[{u"AcadVNT", key}]; };
    EXPECT_EQ(stored(u"Left"), u"33");
    EXPECT_EQ(stored(u"Top"), u"44");
    EXPECT_EQ(stored(u"edt1"), u"abc");
    EXPECT_EQ(stored(u"chk4"), u"1");
}

} // namespace
} // namespace qv::win32::testing

namespace qv::win32::testing {
namespace {

TEST_F(MainWindowTest, MovingToAMonitorOfAnotherResolutionScalesTheWindowAndLeavesTheDialogsTheirFonts) {
    // Picks a resolution that differs from the present one whatever the display is set to: 144
    // becomes 96, anything else becomes 144. With the same value the font checks would prove
    // nothing.
    const int dpi = mainWindow().fonts().scale().dpi() == 144 ? 96 : 144;
    RECT suggested{};
    GetWindowRect(mainWindow().handle(), &suggested);
    // The message carries the new resolution in both words of its first parameter and a pointer to
    // the suggested window rectangle in the second. Sending it, not posting it, keeps that local
    // rectangle alive while it is handled.
    SendMessageW(mainWindow().handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    settle();
    const DpiScale scale(dpi);
    EXPECT_EQ(fontOf(control(kButton1)).lfHeight, -scale.px(11));
    EXPECT_EQ(fontOf(control(kLabel1)).lfHeight, -scale.px(13));
    EXPECT_EQ(fontOf(mainWindow().grid().editor()).lfHeight, -scale.px(13));
    // A lower bound only, since captions in the strip may push this field further right than its
    // designed place.
    EXPECT_GE(placeInParent(control(kEdit1)).left, scale.px(545));
    // The dialogs made at the old resolution still draw with fonts that exist.
    for (HWND dialogControl :
         {program().replaceDialog().control(ReplaceDialog::kEdit1), program().candidatePopup().listBox()}) {
        LOGFONTW font{};
        // GetObjectW returns 0 for a handle whose font has been deleted, which is what would
        // happen if the main window's change of resolution destroyed fonts the dialogs still hold.
        EXPECT_NE(
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialogControl, WM_GETFONT, 0, 0)), sizeof(font), &font), 0);
    }
}

} // namespace
} // namespace qv::win32::testing
