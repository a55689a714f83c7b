/*
 * Drives the program's main window with synthetic mouse, key and input method events and reads the
 * results back from its memo and grid. Editing a cell starts with a click that selects it; the
 * keys then go to whichever widget holds the focus, which is why the constructor insists on an
 * active window.
 */
#include "scripted/tool_driver.h"

#include "scripted/message_boxes.h"
#include "text/portable_width_mapping.h"
#include "ui/qt/grid_widget.h"
#include "ui/qt/memo_view.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace qv::scripted {

// server_ and windows_ are declared before program_, so they are already built when it receives
// them.
ToolDriver::ToolDriver(IniFile& settings) : program_(settings, server_, windows_, portableWidthMapping()) {
    program_.show();
    // Without a window manager nothing activates a window that is shown; keys go nowhere until it is active.
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window()))
        throw std::runtime_error("the tool's window did not become active");
}

QWidget& ToolDriver::focused() {
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        throw std::runtime_error("no window of the tool has the keyboard focus");
    return *widget;
}

QStringList ToolDriver::press(const char* name) {
    auto* button = window().findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        throw std::logic_error(std::string("no button ") + name);
    // The click runs inside acceptMessageBoxes because a modal box opened by the button would
    // otherwise keep mouseClick from returning.
    return acceptMessageBoxes([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

void ToolDriver::click(int col, int row) {
    QTest::mouseClick(window().grid().viewport(), Qt::LeftButton, {}, window().grid().cellRect(col, row).center());
}

void ToolDriver::typeInto(int col, int row, const QString& text) {
    click(col, row);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // The text arrives whole in one commit, so characters without a key of their own can be
    // entered. The focus is looked up again for Return, as the commit may have moved it.
    QApplication::sendEvent(&focused(), &commit);
    QTest::keyClick(&focused(), Qt::Key_Return);
}

void ToolDriver::clear(int col, int row) {
    click(col, row);
    QTest::keyClick(&focused(), Qt::Key_Delete);
}

QStringList ToolDriver::log() {
    window().memo().synchronise();
    return window().memo().toPlainText().split(u'\n');
}

QStringList ToolDriver::cells() {
    const StringGrid& grid = form().StringGrid1;
    QStringList rows;
    // Row 0 and column 0 are left out, so a grid of 3 rows and 4 columns gives 2 lines of 3 cells.
    for (int r = 1; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grid.ColCount(); ++c)
            row.push_back(QString::fromStdU16String(grid.cell(c, r)));
        rows.push_back(row.join(u'\t'));
    }
    return rows;
}

} // namespace qv::scripted
