/*
 * Drives the tool's real window with simulated mouse, keyboard and input method events and reads
 * back what its grid and log show. Input goes through the focused widget, so a cell is clicked
 * before anything is typed or deleted in it.
 */
#include "tests/end_to_end/tool_window.h"

#include "app/qt/grid_widget.h"
#include "app/qt/memo_view.h"
#include "tests/gui/message_boxes.h"
#include "text/portable_width_mapping.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace qv::testing {

ToolWindow::ToolWindow() : program_(settings_, server_, windows_, portableWidthMapping()) {
    program_.show();
    // Without a window manager nothing activates a window that is shown.
    window().activateWindow();
}

QStringList ToolWindow::press(const char* name) {
    auto* button = window().findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        throw std::logic_error(std::string("no button ") + name);
    // The click runs inside acceptMessageBoxes, because a modal box opened by it would otherwise
    // block the test.
    return acceptMessageBoxes([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

void ToolWindow::click(int col, int row) {
    QTest::mouseClick(window().grid().viewport(), Qt::LeftButton, {}, window().grid().cellRect(col, row).center());
}

void ToolWindow::typeInto(int col, int row, const QString& text) {
    click(col, row);
    // Committed as an input method does it, which carries Japanese text that has no single key.
    // The focused widget is looked up again for the Return key, since the first event may have
    // moved the focus.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void ToolWindow::clear(int col, int row) {
    click(col, row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
}

QStringList ToolWindow::log() {
    // Brings the view up to date first; reading its text straight away could miss lines just
    // logged.
    window().memo().synchronise();
    return window().memo().toPlainText().split(u'\n');
}

QStringList ToolWindow::cells() {
    const StringGrid& grid = form().StringGrid1;
    QStringList rows;
    // Row 0 and column 0 are left out, so a grid with a RowCount of 3 gives two strings.
    for (int r = 1; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grid.ColCount(); ++c)
            row.push_back(QString::fromStdU16String(grid.cell(c, r)));
        rows.push_back(row.join(u'\t'));
    }
    return rows;
}

} // namespace qv::testing
