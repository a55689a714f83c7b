#include "host/acad_ctrl.h"

#include <algorithm>

namespace qv::host {

bool titleHasHostPrefix(std::u16string_view title) {
    for (std::u16string_view prefix : {u"DWG TrueView ", u"AutoCAD ", u"Autodesk "})
        if (title.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

bool classIsHostFrame(std::u16string_view className) {
    if (className.substr(0, 4) == u"Afx:" && className.find(u":8:") != std::u16string_view::npos)
        return true;
    return className.substr(0, 11) == u"AfxMDIFrame";
}

std::optional<CopyDataRecord> makeCopyDataRecord(std::u16string_view command) {
    if (command.size() >= CopyDataRecord::kBufferUnits)
        return std::nullopt;
    CopyDataRecord record;
    record.dwData = 1;
    record.cbData = static_cast<std::uint32_t>(2 * (command.size() + 1));
    std::copy(command.begin(), command.end(), record.lpData.begin());
    return record;
}

WindowHandle AcadCtrl2016::FindAcadWindow() {
    windows_.enumerateTopLevel([this](WindowHandle window) {
        const UString title = windows_.windowTitle(window, kWindowTextBufferUnits);
        if (title.empty() || !titleHasHostPrefix(title))
            return true;
        if (!classIsHostFrame(windows_.className(window, kWindowTextBufferUnits)))
            return true;
        acadWindow_ = window;
        return false;
    });
    return acadWindow_;
}

bool AcadCtrl2016::SendAcadCommand(std::u16string_view command, const std::function<WindowHandle()>& reportedFrame) {
    FindAcadWindow();
    if ((acadWindow_ == 0 || !windows_.isWindow(acadWindow_)) && reportedFrame) {
        const WindowHandle frame = reportedFrame();
        if (frame != 0 && windows_.isWindow(frame) &&
            classIsHostFrame(windows_.className(frame, kWindowTextBufferUnits)) && !windows_.ownedByThisProcess(frame))
            acadWindow_ = frame;
    }
    if (acadWindow_ == 0 || !windows_.isWindow(acadWindow_))
        return false;
    const auto record = makeCopyDataRecord(command);
    if (!record)
        return false;
    windows_.sendCopyData(acadWindow_, *record);
    windows_.postNull(acadWindow_);
    return true;
}

bool AcadCtrl2016::PostAcadCommand(std::u16string_view command) {
    const auto record = makeCopyDataRecord(command);
    if (acadWindow_ == 0 || !record)
        return false;
    windows_.postCopyData(acadWindow_, *record);
    return true;
}

} // namespace qv::host
