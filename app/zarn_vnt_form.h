#pragma once
// The main window without its widgets: its fields, control models and handlers. The widget layer mirrors the
// control models and calls the handlers; tests drive the handlers directly.
#include "app/command_gate.h"
#include "app/controls.h"
#include "app/ini_file.h"
#include "app/input_list_form.h"
#include "app/pending_cells.h"
#include "app/platform.h"
#include "app/text_tikan_form.h"
#include "grid/grid_history.h"
#include "grid/string_grid.h"
#include "host/acad_ctrl.h"
#include "host/host_system.h"
#include "table/drawing_records.h"
#include "text/width_mapping.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

struct PickedEntities;

struct FormServices {
    Platform& platform;
    IniFile& settings;
    host::AutomationServer& server;
    host::WindowSystem& windows;
    const WidthMapping& widthMapping;
};

class TzarnVNTForm {
public:
    static constexpr int kWidth = 651; // outer size for a client area of 635 x 349
    static constexpr int kHeight = 388;
    static constexpr int kMinimumWidth = 200;
    static constexpr int kMinimumHeight = 150;
    // The status bar's panel that counts the cells 更新 has yet to write.
    static constexpr int kPendingPanel = 3;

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

    // The two other windows, made with this one and hidden between uses.
    TnTextTikanForm nTextTikanForm;
    TInputListForm InputListForm;

    // The drawing data of this window.
    DrawingData data;
    // What 更新 would write, cell by cell, for the grid to show.
    PendingCells Pending;
    // The texts read, found by object id as the update finds them.
    DrawnTexts drawnTexts() const { return {data, textIndex_}; }

    // Window life.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    void CheckBox2Click();
    void CheckBox3Click();
    void UpDown1Click();
    void UpDown2Click();
    void N6Click();

    // Acquisition and update.
    void Button1Click();
    void Button2Click();

    // The history of changed cells: typed cells and every command that rewrites cells, one step each. The UNDO
    // button, Ctrl+Z and the menu's UNDO walk it back; Ctrl+Y and Ctrl+Shift+Z walk it forward again.
    void StringGrid1GetEditText(StringGrid& sender, int ACol, int ARow, UString& value);
    void StringGrid1SetEditText(StringGrid& sender, int ACol, int ARow, const UString& value);
    void SpeedButton1Click();
    void UndoChange();
    void RedoChange();
    const GridHistory& History() const { return history_; }

    // Ranges and the clipboard.
    // Delete acts on its release; the Ctrl letter shortcuts act on their first press, so that letting go of
    // Ctrl before the letter does not lose the command and holding the keys down runs it once.
    void RangeKeyUp(StringGrid& grid, StringGrid& snapshot, std::uint16_t& key, ShiftState shift);
    void RangeKeyDown(StringGrid& grid, StringGrid& snapshot, std::uint16_t& key, ShiftState shift);
    void CopySelection(StringGrid& grid);
    void ClearSelection(StringGrid& grid, StringGrid& snapshot);
    void PasteClipboard(StringGrid& grid, StringGrid& snapshot);
    bool SetClipboardText(const UString& text, int tries);
    void N1Click();
    void N2Click();
    void N3Click();
    void UNDO1Click();

    // Keys in the grid.
    void StringGrid1KeyPress(StringGrid& sender, char16_t& key, ShiftState shift);
    void StringGrid1KeyUp(StringGrid& sender, std::uint16_t& key, ShiftState shift);
    void StringGrid1KeyDown(StringGrid& sender, std::uint16_t& key, ShiftState shift);

    // Mouse, header clicks, drawing and status.
    void StringGrid1MouseDown(StringGrid& sender, MouseButton button, ShiftState shift, int col, int row);
    void StringGrid1MouseMove(StringGrid& sender, ShiftState shift, int col, int row);
    void StringGrid1MouseUp(StringGrid& sender, MouseButton button, ShiftState shift, int col, int row);
    void StringGrid1FixedCellClick(StringGrid& sender, int col, int row);
    std::optional<CellOverpaint> StringGrid1DrawCell(StringGrid& sender, int col, int row, const PixelRect& rect,
                                                     DrawState state);
    void StringGrid1SelectCell(StringGrid& sender, int col, int row, bool& canSelect);
    void StringGrid1Click(StringGrid& sender);
    // Whether a cell of the main grid's column below row 0 refers to a host text.
    bool ColumnHasObject(int col) const;

    // Input candidates.
    bool makeInputList();
    PixelPoint CellScreenPoint(const StringGrid& grid);
    void StringGrid1DblClick(StringGrid& sender);

    // Width conversion and replace on the selection. N8Click serves the ten conversion entries N8 to N19 and
    // tells them apart by the entry object it is given.
    void N8Click(const MenuItemModel& sender);
    void N21Click();

    // Runs a handler for the widget layer: no exception gets past it; what one carries goes to the error report.
    // While an acquisition, update or conversion runs, the handler is refused: whatever a window binds to a
    // command is kept from changing the data under the running loop without having to check for it itself.
    void dispatch(const std::function<void()>& handler);
    // The same for input the window keeps taking while a long command runs (the grid's keys and mouse, check
    // boxes, edit fields, the window's frame and its closing); the grid refuses what would change its cells.
    void dispatchInput(const std::function<void()>& handler);

    // True while an acquisition, update or conversion runs.
    bool Busy() const { return gate_.busy(); }

    host::AcadCtrl2016& acadCtrl() { return acadCtrl_; }
    Platform& platform() { return services_.platform; }

private:
    void wireGridHandlers();
    // The typing in the open editor since it loaded its cell, as a step of its own: before any command changes
    // cells, so that the steps keep the order in which the user made them, and when the editor closes.
    void recordTyping();
    // The cells a command changed since the snapshot it took before changing any.
    void recordSinceSnapshot(const GridRect& range);
    void recordStep(HistoryStep step);
    void logCopiedText(const UString& text);
    void historyMoved();
    void refreshPending();
    void refreshPendingAfterCommand();
    void showPendingCount();
    // Asks before edits not yet written are thrown away; true when there are none or the user agrees.
    bool mayDropPending(const UString& consequence);
    void acquireFromHost();
    // The cancel command to the host's main window, found by its title and class or else as the frame the host
    // reports; the application object, attached to on the way when the report was needed (reportedFrame is then
    // the frame it reported).
    std::unique_ptr<host::Application> cancelHostCommand(std::optional<host::WindowHandle>& reportedFrame);
    PickedEntities readPicked(host::SelectionSet& set, int count);
    void finishAcquisition();
    double tolerance() const;
    // True when the document is the opening of the drawing the table was read from; logs why not otherwise.
    bool isTableSource(host::Document& document);

    FormServices services_;
    host::AcadCtrl2016 acadCtrl_;
    CommandGate gate_;
    // True while the acquisition waits for the user's pick in the host.
    bool picking_ = false;
    // data.TextList by object id: made anew with the lists, kept in step by the update that changes them.
    TextIndex textIndex_{data.TextList};
    // The drawing the table was read from, and which opening of it.
    struct TableSource {
        UString fullName;
        std::shared_ptr<const host::DocumentOpening> opening;
    };
    std::optional<TableSource> tableSource_;
    Subscription pendingView_;
    GridHistory history_;
    // The cell the open editor works on and its text when the editor loaded it (or when its typing was last
    // recorded).
    int typingCol_ = -1;
    int typingRow_ = -1;
    UString typingBefore_;
};

} // namespace qv
