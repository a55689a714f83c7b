#pragma once
// The desktop of a run without a window: no events to process, messages and error reports written to a stream,
// settings held in memory, and no other top-level windows.
#include "app/ini_file.h"
#include "app/platform.h"
#include "host/host_system.h"

#include <map>
#include <ostream>

namespace qv::standin {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(std::ostream& messages) : messages_(messages) {}

    bool errorReported() const { return errorReported_; }

    void ProcessMessages() override {}
    std::uint32_t TickCount() override;
    void Sleep(int milliseconds) override;
    void MinimizeMainWindow() override {}
    void RestoreMainWindow() override {}
    void BringMainWindowToFront() override {}
    ScreenSize PrimaryScreen() override { return {1920, 1080}; }
    int GridTextWidth(const UString& text) override;
    char16_t DecimalSeparator() override { return u'.'; }
    void ShowMessage(const UString& text) override;
    void ReportError(const UString& text) override;
    // Nobody is there to answer; the script that runs the program has already decided.
    bool AskYesNo(const UString& text) override;
    void SetClipboardText(const UString& text) override { clipboard_ = text; }
    UString ClipboardText() override { return clipboard_; }
    std::optional<std::vector<std::vector<UString>>> ClipboardTable() override { return std::nullopt; }
    // The batch never opens the candidate list; a plain code-unit order with ASCII letters folded serves.
    int CompareTextIgnoreCase(const UString& a, const UString& b) override;
    PixelPoint GridClientToScreen(PixelPoint point) override { return point; }
    // Nobody is there to answer a dialog.
    ModalResult ShowModal(TInputListForm&) override { return ModalResult::Cancel; }
    ModalResult ShowModal(TnTextTikanForm&) override { return ModalResult::Cancel; }

private:
    std::ostream& messages_;
    UString clipboard_;
    bool errorReported_ = false;
};

class MemorySettings : public IniFile {
public:
    std::optional<UString> read(const UString& section, const UString& key) override;
    void write(const UString& section, const UString& key, const UString& value) override;
    void flush() override {}

private:
    std::map<std::pair<UString, UString>, UString> values_;
};

class NoWindows : public host::WindowSystem {
public:
    void enumerateTopLevel(const std::function<bool(host::WindowHandle)>&) override {}
    UString windowTitle(host::WindowHandle, int) override { return {}; }
    UString className(host::WindowHandle, int) override { return {}; }
    bool isWindow(host::WindowHandle) override { return false; }
    void sendCopyData(host::WindowHandle, const host::CopyDataRecord&) override {}
    void postNull(host::WindowHandle) override {}
    void setForeground(host::WindowHandle) override {}
    bool isIconic(host::WindowHandle) override { return false; }
    void openIcon(host::WindowHandle) override {}
};

} // namespace qv::standin
