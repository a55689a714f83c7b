#pragma once
// What the form needs of the desktop it runs on. The widget layer implements it; tests use a fake.
#include "app/modal_form.h"
#include "base/ustring.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qv {

class TInputListForm;
class TnTextTikanForm;

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The clipboard could not be opened (another program holds it): the one clipboard failure worth retrying.
class ClipboardBusy : public std::runtime_error {
public:
    ClipboardBusy() : std::runtime_error("The clipboard cannot be opened.") {}
};

class Platform {
public:
    virtual ~Platform() = default;

    // Lets the window repaint and take input during a long loop.
    virtual void ProcessMessages() = 0;
    // Milliseconds, wrapping at 2^32.
    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(int milliseconds) = 0;

    virtual void MinimizeMainWindow() = 0;
    virtual void RestoreMainWindow() = 0;
    virtual void BringMainWindowToFront() = 0;
    virtual ScreenSize PrimaryScreen() = 0;

    // Width in pixels of a text drawn in the main grid's font.
    virtual int GridTextWidth(const UString& text) = 0;
    // The user's decimal separator, accepted besides the point in numbers typed into the window.
    virtual char16_t DecimalSeparator() = 0;

    // A modal message box with an OK button.
    virtual void ShowMessage(const UString& text) = 0;
    // The application's report of an error no handler caught; the window keeps running afterwards.
    virtual void ReportError(const UString& text) = 0;
    // A question with the answers Yes and No; true for Yes.
    virtual bool AskYesNo(const UString& text) = 0;

    // Both throw ClipboardBusy when the clipboard cannot be opened; reading gives an empty text when the
    // clipboard holds none.
    virtual void SetClipboardText(const UString& text) = 0;
    virtual UString ClipboardText() = 0;
    // The cells of the first table of the clipboard's HTML, row by row, as spreadsheets put a range there beside
    // its plain text; none when the clipboard holds no HTML table. Throws ClipboardBusy as the text does.
    virtual std::optional<std::vector<std::vector<UString>>> ClipboardTable() = 0;

    // The user's locale collation with letter case ignored: negative, 0 or positive like a comparison.
    virtual int CompareTextIgnoreCase(const UString& a, const UString& b) = 0;
    // A point in the main grid's client area, in screen coordinates.
    virtual PixelPoint GridClientToScreen(PixelPoint point) = 0;
    // Show the dialog modally at the position and size of its Window model until its handlers (or its close
    // box, which means Cancel) set a result; return that result.
    virtual ModalResult ShowModal(TInputListForm& form) = 0;
    virtual ModalResult ShowModal(TnTextTikanForm& form) = 0;
};

} // namespace qv
