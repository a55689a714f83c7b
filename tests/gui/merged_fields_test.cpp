// A DIN-style title block in the window's grid: each field of the drawing one box, entered, edited and written
// back as one cell.
#include "tests/gui/gui_fixture.h"
#include "ui/qt/grid_painter.h"
#include "ui/qt/grid_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qv::testing {

namespace {

// The fields as the drawing rules them: first and last lattice column and row, the text and the lattice cell its
// anchor lies in (the number stands low in its tall field).
struct Field {
    int left, top, right, bottom;
    const char16_t* text;
    int textCol, textRow;
};
const double kCols[] = {0, 40, 80, 120, 180};
const double kRows[] = {40, 30, 20, 10, 0};
const Field kFields[] = {
    {1, 1, 1, 1, u"Verantw. Abt.", 1, 1}, {2, 1, 3, 1, u"Techn. Referenz", 2, 1}, {4, 1, 4, 1, u"Dokumentenart", 4, 1},
    {1, 2, 1, 2, u"Erstellt", 1, 2},      {2, 2, 2, 2, u"Status", 2, 2},          {3, 2, 3, 2, u"Blatt 1/2", 3, 2},
    {4, 2, 4, 3, u"DIN-7200-001", 4, 3},  {1, 3, 1, 3, u"Genehmigt", 1, 3},       {2, 3, 3, 4, u"Welle", 2, 3},
    {1, 4, 1, 4, u"2024-01-15", 1, 4},    {4, 4, 4, 4, u"Rev. A", 4, 4},
};

int fieldOf(int col, int row) {
    for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) {
        const Field& f = kFields[i];
        if (col >= f.left && col <= f.right && row >= f.top && row <= f.bottom)
            return i;
    }
    return -1;
}

struct TitleBlockFixture : GuiFixture {
    // earlier: texts drawn before the fields' own, at the anchors given
    explicit TitleBlockFixture(std::vector<std::pair<const char16_t*, Point>> earlier = {}) {
        for (const auto& [text, at] : earlier)
            drawing.addText(text, 0, at, {0, 0, 0});
        // Each side of each field a line of its own, as a title block is often drawn.
        for (const Field& f : kFields) {
            const double l = kCols[f.left - 1], r = kCols[f.right], t = kRows[f.top - 1], b = kRows[f.bottom];
            drawing.addLine({l, t, 0}, {r, t, 0});
            drawing.addLine({r, t, 0}, {r, b, 0});
            drawing.addLine({r, b, 0}, {l, b, 0});
            drawing.addLine({l, b, 0}, {l, t, 0});
            drawing.addText(f.text, 0, {kCols[f.textCol - 1] + 2, kRows[f.textRow] + 1, 0}, {0, 0, 0});
        }
        window().resize(1000, 600);
        drawing.scriptPick(drawing.ids());
        form().dispatch([this] { form().Button1Click(); });
        window().grid().setFocus();
        QApplication::processEvents();
    }
    qt::GridWidget& grid() { return window().grid(); }
    QPoint centreOf(int col, int row) { return grid().cellRect(col, row).center(); }
    void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    std::pair<int, int> cursor() { return {form().StringGrid1.Col(), form().StringGrid1.Row()}; }
};

} // namespace

class MergedFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Between two lattice cells the grid draws its line exactly where the drawing has a field's side.
    void thePaintedGridHasOneBoxForEachFieldOfTheDrawing() {
        TitleBlockFixture fx;
        fx.form().StringGrid1.setCol(1);
        fx.form().StringGrid1.setRow(4);
        const QImage image = fx.grid().viewport()->grab().toImage();
        const StringGrid& grid = fx.form().StringGrid1;
        // The cells' own areas, without a field over them.
        const auto lattice = [&](int col, int row) {
            const GridGeometry g(grid, fx.grid().viewport()->width(), fx.grid().viewport()->height());
            for (const CellSpan& c : g.columns())
                for (const CellSpan& r : g.rows())
                    if (c.index == col && r.index == row)
                        return QRect(c.start, r.start, c.size, r.size);
            return QRect();
        };
        for (int row = 1; row <= 4; ++row) {
            for (int col = 1; col <= 4; ++col) {
                const QRect cell = lattice(col, row);
                if (col < 4) {
                    const QColor between = image.pixelColor(cell.right() + 1, cell.top() + 3);
                    const bool drawn = fieldOf(col, row) != fieldOf(col + 1, row);
                    QVERIFY2((between == qt::GridColors::kLine) == drawn,
                             qPrintable(QStringLiteral("right of %1,%2").arg(col).arg(row)));
                }
                if (row < 4) {
                    const QColor between = image.pixelColor(cell.right() - 3, cell.bottom() + 1);
                    const bool drawn = fieldOf(col, row) != fieldOf(col, row + 1);
                    QVERIFY2((between == qt::GridColors::kLine) == drawn,
                             qPrintable(QStringLiteral("below %1,%2").arg(col).arg(row)));
                }
            }
        }
        // The number stands in its field's top, where the field's text begins, and nowhere in the lower half.
        const QRect upper = lattice(4, 2);
        const QRect lower = lattice(4, 3);
        const auto inked = [&](const QRect& area) {
            for (int y = area.top() + 1; y < area.bottom(); ++y)
                for (int x = area.left() + 1; x < area.right(); ++x)
                    if (image.pixelColor(x, y).lightness() < 100)
                        return true;
            return false;
        };
        QVERIFY(inked(upper));
        QVERIFY(!inked(lower));
    }

    // A second text in the tall number field, drawn before the number in the field's upper lattice cell: the field
    // shows the number and bears the mark of a cell that hides a text, the hidden one in its tooltip.
    void aFieldWithTwoTextsIsMarkedAndNamesTheHiddenOneInItsTooltip() {
        TitleBlockFixture fx({{u"Nr.", {122, 21, 0}}});
        fx.form().StringGrid1.setCol(1);
        fx.form().StringGrid1.setRow(1);
        const QImage image = fx.grid().viewport()->grab().toImage();
        const QRect field = fx.grid().cellRect(4, 2);
        const QRect single = fx.grid().cellRect(2, 1);
        QCOMPARE(image.pixelColor(field.right() - 1, field.top()), qt::GridColors::kNoteMark);
        QVERIFY(image.pixelColor(single.right() - 1, single.top()) != qt::GridColors::kNoteMark);
        QCOMPARE(fx.form().StringGrid1.shownText(4, 2), u"DIN-7200-001");
        QCOMPARE(fx.form().StringGrid1.cellTip(4, 2), u"隠れている文字:\n「Nr.」 X= 122.000, Y= 21.000");
        QCOMPARE(fx.form().StringGrid1.cell(4, 2), u"Nr.");
    }

    void arrowKeysEnterAFieldAtItsTopLeftCellAndLeaveItByItsFarEdge() {
        TitleBlockFixture fx;
        QCOMPARE(fx.cursor(), (std::pair{1, 1}));
        // Down from the field in the last rows has nowhere to go: the cursor stays on the field.
        const std::pair<Qt::Key, std::pair<int, int>> steps[] = {
            {Qt::Key_Right, {2, 1}}, {Qt::Key_Right, {4, 1}}, {Qt::Key_Down, {4, 2}}, {Qt::Key_Down, {4, 4}},
            {Qt::Key_Left, {2, 3}},  {Qt::Key_Up, {2, 2}},    {Qt::Key_Down, {2, 3}}, {Qt::Key_Down, {2, 3}},
            {Qt::Key_Right, {4, 2}}, {Qt::Key_Tab, {1, 3}},
        };
        for (const auto& [key, to] : steps) {
            fx.key(key);
            QCOMPARE(fx.cursor(), to);
        }
    }

    void theEditorCoversTheFieldAndWritesTheTextWhereItIsDrawn() {
        TitleBlockFixture fx;
        const host::ObjectId number = fx.form().StringGrid1.object(4, 3);
        QTest::mouseClick(fx.grid().viewport(), Qt::LeftButton, {}, fx.centreOf(4, 3));
        QCOMPARE(fx.cursor(), (std::pair{4, 2}));
        for (const char c : std::string("DIN-2"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QLineEdit& editor = fx.grid().editor();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.geometry(), fx.grid().cellRect(4, 3));
        QVERIFY(editor.geometry().height() > 2 * StringGrid::kDefaultRowHeight);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(fx.form().StringGrid1.cell(4, 3), u"DIN-2");
        QCOMPARE(fx.form().StringGrid1.cell(4, 2), u"");
        QCOMPARE(fx.drawing.find(number)->text, u"DIN-2");
    }
};

int runMergedFieldsTests(int argc, char** argv) {
    MergedFieldsTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "merged_fields_test.moc"
