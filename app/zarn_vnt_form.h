#pragma once
// The main window without its widgets: its fields, control models and handlers. The widget layer mirrors the
// control models and calls the handlers; tests drive the handlers directly.
#include "app/controls.h"
#include "app/ini_file.h"
#include "app/platform.h"
#include "grid/string_grid.h"
#include "host/acad_ctrl.h"
#include "host/host_system.h"
#include "table/drawing_records.h"

#include <functional>

namespace qv {

struct FormServices {
    Platform& platform;
    IniFile& settings;
    host::AutomationServer& server;
    host::WindowSystem& windows;
};

class TzarnVNTForm {
public:
    static constexpr int kWidth = 651;  // outer size for a client area of 635 x 349
    static constexpr int kHeight = 388;

    explicit TzarnVNTForm(FormServices services);
    TzarnVNTForm(const TzarnVNTForm&) = delete;
    TzarnVNTForm& operator=(const TzarnVNTForm&) = delete;

    // Public fields of the window.
    int startCol = 0, startRow = 0;
    int moveCol = 0, moveRow = 0;
    int clickCol = 0;
    int edtCol = 0, edtRow = 0;
    int edtColOld = 0, edtRowOld = 0;
    GridRect UndoRect{};
    GridRect EditRect{};

    // Controls.
    WindowModel Window{u"Qorvex_Vantoro  2023.2.10", kWidth, kHeight};
    ButtonModel Button1{u"取得"};
    ButtonModel Button2{u"更新 (Ctrl+Enter) ", false};
    EditModel Edit3{u"0"};
    UpDownModel UpDown2{Edit3, 0, 2};
    EditModel Edit2{u"0"};
    UpDownModel UpDown1{Edit2, 0, 2};
    CheckBoxModel CheckBox2{u"Enter:[→]"};
    CheckBoxModel CheckBox3{u"Enter:[↓]"};
    CheckBoxModel CheckBox4{u"a -> A"};
    LabelModel Label1{u"許容"};
    EditModel Edit1{u"0.1"};
    ButtonModel SpeedButton1{u"UNDO"};
    StringGrid StringGrid1;
    StringGrid StringGrid2;
    MemoModel Memo1;
    ProgressBarModel ProgressBar1;
    StatusBarModel StatusBar1;

    MenuItemModel N6{u"更新", false};
    MenuItemModel N5{u"-"};
    MenuItemModel N1{u"カット ( Ctrl + X )"};
    MenuItemModel N2{u"コピー ( Ctrl + C )"};
    MenuItemModel N3{u"ペースト ( Ctrl + V )"};
    MenuItemModel N4{u"-"};
    MenuItemModel UNDO1{u"UNDO ( Ctrl + Z )", false};
    MenuItemModel N7{u"-"};
    MenuItemModel N21{u"置換"};
    MenuItemModel N20{u"-"};
    MenuItemModel N8{u"全角->半角"};
    MenuItemModel N9{u"半角->全角"};
    MenuItemModel N10{u"-"};
    MenuItemModel N11{u"半角カタカナ->全角"};
    MenuItemModel N12{u"半角数字->全角"};
    MenuItemModel N13{u"半角アルファベット->全角"};
    MenuItemModel N14{u"半角記号->全角"};
    MenuItemModel N15{u"-"};
    MenuItemModel N16{u"全角カタカナ->半角"};
    MenuItemModel N17{u"全角数字->半角"};
    MenuItemModel N18{u"全角アルファベット->半角"};
    MenuItemModel N19{u"全角記号->半角"};

    // The drawing data of this window.
    DrawingData data;

    // Window life.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void CheckBox2Click();
    void CheckBox3Click();
    void UpDown1Click();
    void UpDown2Click();
    void N6Click();

    // Acquisition and update.
    void Button1Click();
    void Button2Click();

    // Runs a handler for the widget layer: no exception gets past it; what one carries goes to the error report.
    void dispatch(const std::function<void()>& handler);

    // True while an acquisition or update runs. Their loops let the window take input; commands that would
    // change the grid or the drawing data meanwhile are refused, so the loop never sees them change under it.
    bool Busy() const { return busy_; }

    host::AcadCtrl2016& acadCtrl() { return acadCtrl_; }
    Platform& platform() { return services_.platform; }

protected:
    // Marks the form busy for one command; false when another one already runs.
    class BusyScope {
    public:
        explicit BusyScope(TzarnVNTForm& form) : form_(form), entered_(!form.busy_) { form_.busy_ = true; }
        ~BusyScope() {
            if (entered_)
                form_.busy_ = false;
        }
        bool entered() const { return entered_; }

    private:
        TzarnVNTForm& form_;
        bool entered_;
    };

private:
    void acquireFromHost();
    void readPicked(host::SelectionSet& set, int count);
    void finishAcquisition();
    double tolerance() const;

    FormServices services_;
    host::AcadCtrl2016 acadCtrl_;
    bool busy_ = false;
};

} // namespace qv
