/*
 * Checks the grid widget alone, over a StringGrid, by sending it mouse and help events and reading
 * the pixels it paints. GridView joins the model and the widget: a test changes one side and looks
 * for the effect on the other, with cellRect as the link between cell indexes and viewport
 * coordinates. The expected numbers rest on 40 x 20 cells, each followed by a line one pixel wide,
 * so columns repeat every 41 pixels and rows every 21. Each test function builds its own GridView,
 * so no cursor, scroll position or size carries over.
 */
#include "ui/qt/fonts.h"
#include "ui/qt/grid_painter.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace qv::testing {

namespace {

// A standalone grid widget over its model, at the main grid's design size.
struct GridView {
    // The second widget argument runs any handler it is given on the spot, so there is no outer
    // guard or queue between an event and its effect on the grid.
    explicit GridView(int cols = 5, int rows = 5)
        : grid(cols, rows), widget(grid, [](const std::function<void()>& handler) { handler(); }) {
        // Font and size are set before show() so that the first layout already has them; the
        // scroll range depends on the viewport height that results.
        widget.setFont(qt::gridFont());
        widget.resize(619, 215);
        widget.show();
    }
    QPoint centreOf(int col, int row) const { return widget.cellRect(col, row).center(); }
    // Grabs the viewport and not the whole widget, so pixel coordinates in the image are the same
    // as those of cellRect, as long as the device pixel ratio is 1.
    QImage picture() { return widget.viewport()->grab().toImage(); }

    // Must stay declared before widget: members are built in this order and destroyed in reverse,
    // so the model outlives the widget that works on it.
    StringGrid grid;
    qt::GridWidget widget;
};

} // namespace

// qExec runs the private slots as tests in the order they are declared. A slot whose name ends in
// _data is not a test itself but fills the table for the slot of the same name.
class GridWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void cellsSitAfterTheirGridLines() {
        GridView view(5, 50);
        QCOMPARE(view.widget.cellRect(0, 0), QRect(0, 0, 40, 20));
        QCOMPARE(view.widget.cellRect(2, 1), QRect(82, 21, 40, 20));
        // Row 3 now comes directly below the fixed row 0, at y = 21 where row 1 was. Row 1 is
        // scrolled out and has no place in the viewport, which cellRect reports as an invalid
        // rectangle.
        view.grid.setTopRow(3);
        QCOMPARE(view.widget.cellRect(2, 3), QRect(82, 21, 40, 20));
        QVERIFY(!view.widget.cellRect(2, 1).isValid());
    }

    void leftClickOnADataCellMovesTheCursor_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // x = 133 falls in column 3, which covers 123 to 162, and y = 47 in row 2, which covers 42
        // to 61.
        QTest::newRow("data cell") << QPoint(3 * 41 + 10, 2 * 21 + 5) << 3 << 2;
        // A line belongs to the cell before it: x = 81 is the line after column 1 (41 to 80), and
        // y = 83 the line after row 3 (63 to 82).
        QTest::newRow("on a grid line") << QPoint(2 * 41 - 1, 4 * 21 - 1) << 1 << 3;
        // In this row and the two below, the expected cell (1, 1) is where the cursor starts, so
        // they check that the click changes nothing.
        QTest::newRow("column header") << QPoint(3 * 41 + 10, 5) << 1 << 1;
        QTest::newRow("row header") << QPoint(10, 3 * 21 + 5) << 1 << 1;
        // Five columns end at x = 205 and five rows at y = 105, so this point is on empty
        // background.
        QTest::newRow("past the last cell") << QPoint(400, 150) << 1 << 1;
    }
    void leftClickOnADataCellMovesTheCursor() {
        QFETCH(QPoint, at);
        QFETCH(int, col);
        QFETCH(int, row);
        GridView view;
        QTest::mouseClick(view.widget.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(view.grid.Col(), col);
        QCOMPARE(view.grid.Row(), row);
    }

    void otherButtonsDoNotMoveTheCursor() {
        GridView view;
        QTest::mouseClick(view.widget.viewport(), Qt::MiddleButton, {}, view.centreOf(3, 3));
        QCOMPARE(view.grid.Col(), 1);
    }

    // A cell whose note lists the drawing's texts it hides gets a corner mark and shows the note on hovering.
    void aCellWithANoteIsMarkedAndShowsItAsItsTooltip() {
        GridView view;
        view.grid.setCellNote(2, 2, u"隠れている文字:\n「A」 X= 2.000, Y= 7.000");
        const QImage image = view.picture();
        const QRect marked = view.widget.cellRect(2, 2), plain = view.widget.cellRect(3, 2);
        // topRight() is the last pixel inside the cell, here (121, 42), so the probe at (120, 43)
        // lies just within the corner. The check at the centre further down shows that the mark
        // does not fill the cell.
        QCOMPARE(image.pixelColor(marked.topRight() + QPoint(-1, 1)), qt::GridColors::kNoteMark);
        QVERIFY(image.pixelColor(plain.topRight() + QPoint(-1, 1)) != qt::GridColors::kNoteMark);
        QVERIFY(image.pixelColor(marked.center()) != qt::GridColors::kNoteMark);

        // The help event is sent by hand, so the test does not depend on a real pointer or on the
        // hover delay.
        QHelpEvent onMarked(QEvent::ToolTip, marked.center(), view.widget.viewport()->mapToGlobal(marked.center()));
        QApplication::sendEvent(view.widget.viewport(), &onMarked);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("隠れている文字:\n「A」 X= 2.000, Y= 7.000"));
        QHelpEvent onPlain(QEvent::ToolTip, plain.center(), view.widget.viewport()->mapToGlobal(plain.center()));
        QApplication::sendEvent(view.widget.viewport(), &onPlain);
        // QToolTip hides with a short delay, so the state is polled instead of being read once.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void paintsFixedSelectedAndPlainCells() {
        GridView view;
        view.grid.setSelection({1, 1, 2, 2});
        // Solid blocks give the probe below a pixel of pure text colour. An ordinary letter could
        // miss that point or be blended with the background by smoothing.
        view.grid.setCell(3, 3, u"■■■■");
        const QImage image = view.picture();
        const QPalette palette = view.widget.palette();
        QCOMPARE(image.pixelColor(view.centreOf(0, 2)), qt::GridColors::kFixed);
        QCOMPARE(image.pixelColor(view.centreOf(2, 0)), qt::GridColors::kFixed);
        QCOMPARE(image.pixelColor(view.centreOf(1, 1)), palette.color(QPalette::Highlight));
        // Nothing here sets the focus, and (2, 2) is expected to be filled like the rest of the
        // selection. The next test sets the focus and expects the same cell to show the base
        // colour.
        QCOMPARE(image.pixelColor(view.centreOf(2, 2) + QPoint(15, 5)), palette.color(QPalette::Highlight));
        QCOMPARE(image.pixelColor(view.centreOf(4, 4)), palette.color(QPalette::Base));
        // One pixel to the right of a cell is its grid line: x = 204 after column 4. Lines next to
        // fixed cells have a colour of their own, checked on the header row just below.
        QCOMPARE(image.pixelColor(view.widget.cellRect(4, 4).topRight() + QPoint(1, 3)), qt::GridColors::kLine);
        QCOMPARE(image.pixelColor(view.widget.cellRect(2, 0).topRight() + QPoint(1, 3)), qt::GridColors::kFixedLine);
        QCOMPARE(image.pixelColor(view.widget.cellRect(3, 3).topLeft() + QPoint(6, 8)), palette.color(QPalette::Text));
    }

    void theFocusedCurrentCellIsFramedNotFilled() {
        GridView view;
        view.grid.setSelection({1, 1, 2, 2});
        view.widget.setFocus();
        // Focus can arrive only after the window has been activated, which takes turns of the
        // event loop. Grabbing the picture earlier could show the unfocused look.
        QTRY_VERIFY(view.widget.hasFocus());
        const QImage image = view.picture();
        QCOMPARE(image.pixelColor(view.centreOf(2, 2)), view.widget.palette().color(QPalette::Base));
        QCOMPARE(image.pixelColor(view.centreOf(1, 1)), view.widget.palette().color(QPalette::Highlight));
    }

    void scrollBarsFollowAndMoveTheTopLeftCell() {
        GridView view(50, 10000);
        QScrollBar* vertical = view.widget.verticalScrollBar();
        // The bar's value is the index of the top row, and row 0 is fixed, so scrolling starts at
        // 1.
        QCOMPARE(vertical->minimum(), 1);
        // Below the header row (20 and its line), the rows that fit whole; the last of them fill the end.
        const int wholeRows = (view.widget.viewport()->height() - 21) / 21;
        // With a viewport 200 high, (200 - 21) / 21 gives 8 whole rows and a maximum of 9992, so
        // that rows 9992 to 9999 fill the last page.
        QCOMPARE(vertical->maximum(), 9999 - wholeRows + 1);
        QCOMPARE(vertical->pageStep(), wholeRows);
        vertical->setValue(5000);
        QCOMPARE(view.grid.TopRow(), 5000);
        // The other direction: here the model is scrolled and the bar has to follow.
        view.grid.setLeftCol(7);
        QCOMPARE(view.widget.horizontalScrollBar()->value(), 7);
        QCOMPARE(view.widget.cellRect(7, 5000), QRect(41, 21, 40, 20));
    }

    void headerLinesSizeColumnsAndRows() {
        GridView view;
        QWidget* viewport = view.widget.viewport();
        // QRect::right() is the last pixel inside, so adding 1 gives the line after column 2, at x
        // = 122. Dragging it by 25 widens the column from 40 to 65.
        const int border = view.widget.cellRect(2, 0).right() + 1;
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border, 10));
        QTest::mouseMove(viewport, QPoint(border + 25, 10));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border + 25, 10));
        QCOMPARE(view.grid.colWidth(2), 65);
        // The press was on a header line, so it must not have moved the cursor as a click on a
        // data cell would.
        QCOMPARE(view.grid.Col(), 1);

        const int bottom = view.widget.cellRect(0, 3).bottom() + 1;
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, bottom));
        QTest::mouseMove(viewport, QPoint(20, bottom - 30));
        // Row 3 is 20 high and the drag goes up by 30, which would give -10; the height stops at
        // 0.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, bottom - 30));
        QCOMPARE(view.grid.rowHeight(3), 0);

        // A data cell's border sizes nothing.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border, 50));
        QTest::mouseMove(viewport, QPoint(border + 20, 50));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border + 20, 50));
        QCOMPARE(view.grid.colWidth(2), 65);
    }
};

// Entry point for main.cpp. The result is zero only if the tests passed, and main adds it to its
// count.
int runGridWidgetTests(int argc, char** argv) {
    GridWidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "grid_widget_test.moc"
