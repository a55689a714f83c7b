// A table object in the window's grid: its merged header painted as one cell, its cells typed into and written
// back into the table, an empty one filled.
#include "tests/gui/gui_fixture.h"
#include "ui/qt/grid_painter.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qv::testing {

namespace {

// Four rows of three columns: the header merged over the first row, the last quantity empty.
host::memory::MemoryTable partsTable() {
    host::memory::MemoryTable table;
    table.rows = 4;
    table.columns = 3;
    table.cells = {u"部品表",        u"",      u"",  u"品名",          u"材質",  u"数量",
                   u"六角ボルト M8", u"SS400", u"4", u"六角ナット M8", u"SS400", u""};
    table.merged = {{0, 0, 0, 2}};
    table.rowHeights = {10, 8, 8, 8};
    table.columnWidths = {40, 30, 20};
    return table;
}

struct TableFixture : GuiFixture {
    host::ObjectId table = 0;
    TableFixture() {
        table = drawing.addTable(partsTable(), {10, 60, 0});
        window().resize(1000, 600);
        drawing.scriptPick(drawing.ids());
        form().dispatch([this] { form().Button1Click(); });
        window().grid().setFocus();
        QApplication::processEvents();
    }
    qt::GridWidget& grid() { return window().grid(); }
    const std::vector<UString>& cells() { return drawing.find(table)->table.cells; }
    void type(const std::string& text, int col, int row) {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(col, row).center());
        for (const char c : text)
            QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

} // namespace

class NativeTableGridTest : public QObject {
    Q_OBJECT
private slots:
    // No line inside the header, lines between all other cells; the header's text painted in it.
    void theMergedHeaderIsPaintedAsOneCell() {
        TableFixture fx;
        fx.form().StringGrid1.setCol(1);
        fx.form().StringGrid1.setRow(2);
        const QImage image = fx.grid().viewport()->grab().toImage();
        const QRect header = fx.grid().cellRect(1, 1);
        QCOMPARE(header, fx.grid().cellRect(3, 1));
        QCOMPARE(header.left(), fx.grid().cellRect(1, 2).left());
        QCOMPARE(header.right(), fx.grid().cellRect(3, 2).right());
        for (int col = 1; col < 3; ++col) {
            const QRect below = fx.grid().cellRect(col, 2);
            QVERIFY2(image.pixelColor(below.right() + 1, header.top() + 3) != qt::GridColors::kLine,
                     qPrintable(QStringLiteral("a line inside the header right of column %1").arg(col)));
            QVERIFY2(image.pixelColor(below.right() + 1, below.top() + 3) == qt::GridColors::kLine,
                     qPrintable(QStringLiteral("no line right of column %1 below the header").arg(col)));
        }
        QCOMPARE(fx.form().StringGrid1.shownText(1, 1), u"部品表");
        bool inked = false;
        for (int y = header.top() + 1; y < header.bottom() && !inked; ++y)
            for (int x = header.left() + 1; x < header.right() && !inked; ++x)
                inked = image.pixelColor(x, y).lightness() < 100;
        QVERIFY2(inked, "the header's text is painted in it");
    }

    // Typed into a cell and into the empty one, Ctrl+Enter writes both into the table's cells.
    void typedCellsAreWrittenIntoTheTable() {
        TableFixture fx;
        fx.type("M10", 1, 3);
        fx.type("8", 3, 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(fx.cells()[6], u"M10");
        QCOMPARE(fx.cells()[11], u"8");
        QCOMPARE(fx.cells()[0], u"部品表");
    }
};

int runNativeTableGridTests(int argc, char** argv) {
    NativeTableGridTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "native_table_grid_test.moc"
