#include "app/zarn_vnt_form.h"

#include "host/host_error.h"

#include <exception>

namespace qv {

namespace {
constexpr char16_t kSection[] = u"AcadVNT";
}

TzarnVNTForm::TzarnVNTForm(FormServices services) : services_(services), acadCtrl_(services.windows) {
    StringGrid2.setFixedCols(1);
    StringGrid2.setFixedRows(1);
    CheckBox2.onClick = [this] { CheckBox2Click(); };
    CheckBox3.onClick = [this] { CheckBox3Click(); };
    UpDown1.onClick = [this] { UpDown1Click(); };
    UpDown2.onClick = [this] { UpDown2Click(); };
    wireGridHandlers();
    StringGrid1.onCellsChanged = [this](const GridRect& cells) { Pending.mark(cells); };
    // A long command rewrites many cells one by one; it brings the states up to date itself, once or per cell.
    pendingView_ = StringGrid1.subscribe([this] {
        if (!Busy())
            refreshPending();
    });
    Memo1.append(u"Memo1");
}

void TzarnVNTForm::FormCreate() {
    startCol = -1;
    startRow = -1;
    Memo1.clear();

    IniFile& ini = services_.settings;
    const ScreenSize screen = services_.platform.PrimaryScreen();
    // The size the user gave the window last time, at the design's 96 dots per inch; the design's own when none
    // was kept or what was kept is smaller than anything usable.
    int width = ini.readInteger(kSection, u"Width", Window.Width());
    int height = ini.readInteger(kSection, u"Height", Window.Height());
    if (width < kMinimumWidth || height < kMinimumHeight) {
        width = Window.Width();
        height = Window.Height();
    }
    int left = ini.readInteger(kSection, u"Left", (screen.width - width) / 2);
    int top = ini.readInteger(kSection, u"Top", (screen.height - height) / 2);
    if (left + width > screen.width)
        left = screen.width - width;
    if (top + height > screen.height)
        top = screen.height - height;
    Window.setBounds(left, top, width, height);
    Window.setMaximized(ini.readBool(kSection, u"Maximized", false));

    CheckBox2.setChecked(ini.readBool(kSection, u"chk2", false));
    CheckBox3.setChecked(ini.readBool(kSection, u"chk3", false));
    CheckBox4.setChecked(ini.readBool(kSection, u"chk4", false));
    Edit1.setText(ini.readString(kSection, u"edt1", u"0.1"));
}

void TzarnVNTForm::FormCloseQuery(bool& canClose) {
    if (!mayDropPending(u"閉じると失われます。閉じますか？")) {
        canClose = false;
        return;
    }
    IniFile& ini = services_.settings;
    ini.writeInteger(kSection, u"Left", Window.Left());
    ini.writeInteger(kSection, u"Top", Window.Top());
    ini.writeBool(kSection, u"chk2", CheckBox2.Checked());
    ini.writeBool(kSection, u"chk3", CheckBox3.Checked());
    ini.writeBool(kSection, u"chk4", CheckBox4.Checked());
    ini.write(kSection, u"edt1", Edit1.Text());
    ini.writeInteger(kSection, u"Width", Window.Width());
    ini.writeInteger(kSection, u"Height", Window.Height());
    ini.writeBool(kSection, u"Maximized", Window.Maximized());
    // Losing the settings is no reason to keep the user from closing; they learn of it and the window closes.
    try {
        ini.flush();
    } catch (const std::exception& e) {
        services_.platform.ShowMessage(fromUtf8(e.what()));
    }
    canClose = true;
}

void TzarnVNTForm::CheckBox2Click() {
    if (CheckBox2.Checked())
        CheckBox3.setChecked(false);
}

void TzarnVNTForm::CheckBox3Click() {
    if (CheckBox3.Checked())
        CheckBox2.setChecked(false);
}

void TzarnVNTForm::UpDown1Click() {
    const int p = UpDown1.Position();
    if (p < StringGrid1.RowCount() - 1)
        StringGrid1.setFixedRows(p + 1);
}

void TzarnVNTForm::UpDown2Click() {
    const int p = UpDown2.Position();
    if (p < StringGrid1.ColCount() - 1)
        StringGrid1.setFixedCols(p + 1);
}

void TzarnVNTForm::refreshPending() {
    Pending.refreshMarked(StringGrid1, drawnTexts());
    showPendingCount();
}

// A command's own cell changes were shown while the states waited for its end; a view that painted them then
// would keep showing the states from before, as nothing else may change now to repaint it.
void TzarnVNTForm::refreshPendingAfterCommand() {
    refreshPending();
    StringGrid1.ownerStateChanged();
}

void TzarnVNTForm::showPendingCount() {
    const int count = Pending.count();
    StatusBar1.setPanel(kPendingPanel, count > 0 ? u"未更新 " + decimal(count) + u" 件" : UString());
}

bool TzarnVNTForm::mayDropPending(const UString& consequence) {
    const int count = Pending.count();
    if (count == 0)
        return true;
    return services_.platform.AskYesNo(u"更新していない変更が " + decimal(count) + u" 件あります。" + consequence);
}

void TzarnVNTForm::N6Click() {
    Button2Click();
}

void TzarnVNTForm::dispatch(const std::function<void()>& handler) {
    if (!Busy())
        dispatchInput(handler);
}

void TzarnVNTForm::dispatchInput(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const host::HostError& e) {
        services_.platform.ReportError(e.message());
    } catch (const std::exception& e) {
        services_.platform.ReportError(fromUtf8(e.what()));
    } catch (...) {
        services_.platform.ReportError(u"Unknown error");
    }
}

} // namespace qv
