#pragma once
// A desktop with no person at it: events processed are counted, time moves only when told, and message
// boxes, errors and clipboard traffic are recorded.
#include "app/ini_file.h"
#include "app/input_list_form.h"
#include "app/platform.h"
#include "app/text_tikan_form.h"

#include <map>
#include <string>
#include <vector>

namespace qv::testing {

class FakePlatform : public Platform {
public:
    int processedEvents = 0;
    std::uint32_t ticks = 1000;
    std::uint32_t ticksPerProcess = 0;
    std::vector<int> sleeps;
    std::vector<std::string> windowEvents; // "minimize", "restore", "front"
    ScreenSize screen{1920, 1080};
    char16_t decimalSeparator = u'.';
    std::vector<UString> messages;
    std::vector<UString> errors;
    std::vector<UString> questions;
    bool answerYes = true;
    UString clipboard;
    int clipboardBusyTries = 0; // this many clipboard accesses fail as busy
    std::vector<UString> clipboardWrites;
    // Runs inside ProcessMessages, as input arriving while a loop runs.
    // The cells of the HTML table a spreadsheet puts on the clipboard beside the text.
    std::optional<std::vector<std::vector<UString>>> clipboardTable;
    std::function<void()> onProcessMessages;
    // Where the main grid's client area lies on the screen.
    PixelPoint gridScreenOrigin{100, 200};
    // Scripts for the modal dialogs: they act on the shown dialog as the user would. Unscripted, a dialog is
    // closed with its close box.
    std::function<void(TInputListForm&)> onInputList;
    std::function<void(TnTextTikanForm&)> onReplaceDialog;
    int inputListShown = 0;
    int replaceDialogShown = 0;

    void ProcessMessages() override {
        ++processedEvents;
        ticks += ticksPerProcess;
        if (onProcessMessages)
            onProcessMessages();
    }
    std::uint32_t TickCount() override { return ticks; }
    void Sleep(int milliseconds) override {
        sleeps.push_back(milliseconds);
        ticks += static_cast<std::uint32_t>(milliseconds);
    }
    void MinimizeMainWindow() override { windowEvents.push_back("minimize"); }
    void RestoreMainWindow() override { windowEvents.push_back("restore"); }
    void BringMainWindowToFront() override { windowEvents.push_back("front"); }
    ScreenSize PrimaryScreen() override { return screen; }
    // Seven pixels a code unit: enough to tell widths apart.
    int GridTextWidth(const UString& text) override { return 7 * static_cast<int>(text.size()); }
    char16_t DecimalSeparator() override { return decimalSeparator; }
    void ShowMessage(const UString& text) override { messages.push_back(text); }
    void ReportError(const UString& text) override { errors.push_back(text); }
    bool AskYesNo(const UString& text) override {
        questions.push_back(text);
        return answerYes;
    }
    void SetClipboardText(const UString& text) override {
        if (clipboardBusyTries > 0) {
            --clipboardBusyTries;
            throw ClipboardBusy();
        }
        clipboard = text;
        clipboardWrites.push_back(text);
    }
    UString ClipboardText() override {
        if (clipboardBusyTries > 0) {
            --clipboardBusyTries;
            throw ClipboardBusy();
        }
        return clipboard;
    }
    std::optional<std::vector<std::vector<UString>>> ClipboardTable() override {
        if (clipboardBusyTries > 0) {
            --clipboardBusyTries;
            throw ClipboardBusy();
        }
        return clipboardTable;
    }
    // Letter case of ASCII ignored, then code unit order: enough to check the sort uses this service.
    int CompareTextIgnoreCase(const UString& a, const UString& b) override {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (lower(a[i]) != lower(b[i]))
                return lower(a[i]) < lower(b[i]) ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    PixelPoint GridClientToScreen(PixelPoint point) override {
        return {point.x + gridScreenOrigin.x, point.y + gridScreenOrigin.y};
    }
    ModalResult ShowModal(TInputListForm& form) override {
        ++inputListShown;
        return runModal(form, onInputList);
    }
    ModalResult ShowModal(TnTextTikanForm& form) override {
        ++replaceDialogShown;
        return runModal(form, onReplaceDialog);
    }

private:
    template <class Form>
    static ModalResult runModal(Form& form, const std::function<void(Form&)>& script) {
        if (script)
            script(form);
        if (form.modalResult() == ModalResult::None)
            form.setModalResult(ModalResult::Cancel);
        return form.modalResult();
    }
};

// Settings kept in memory; flush can be made to fail like a read-only file.
class MemoryIni : public IniFile {
public:
    std::map<std::pair<UString, UString>, UString> values;
    bool failFlush = false;
    int flushes = 0;

    std::optional<UString> read(const UString& section, const UString& key) override {
        auto it = values.find({section, key});
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    void write(const UString& section, const UString& key, const UString& value) override {
        values[{section, key}] = value;
    }
    void flush() override {
        if (failFlush)
            throw std::runtime_error("cannot write the settings file");
        ++flushes;
    }
};

} // namespace qv::testing
