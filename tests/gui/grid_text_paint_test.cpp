// The grid keeps its cells' pictures from frame to frame; what it paints must stay what drawing each text
// afresh paints, however the texts, the selection, the column widths and the font change in between.
#include "ui/qt/cell_picture_cache.h"
#include "ui/qt/fonts.h"
#include "ui/qt/grid_widget.h"
#include "ui/qt/qt_text.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace qv::testing {

namespace {

constexpr int kCols = 4;
constexpr int kRows = 3;

// Texts whose drawing goes wrong in different ways: a fallback font for the kanji, markup that must stay plain
// text, a tab, a right-to-left word, glyphs that overhang their advance, and a text far wider than its cell.
const char16_t* const kTexts[kCols][kRows] = {
    {u"", u"1", u"2"},
    {u"品名", u"配管継手12", u"<b>太字</b>"},
    {u"fj", u"a\tb", u"שלום abc"},
    {u"T1234567890", u"継手ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"j"},
};

void fill(StringGrid& grid) {
    for (int col = 0; col < kCols; ++col) {
        for (int row = 0; row < kRows; ++row)
            grid.setCell(col, row, kTexts[col][row]);
    }
    grid.setColWidth(3, 90);
    grid.setSelection({1, 1, 2, 1});
}

struct GridView {
    GridView() : grid(kCols, kRows), widget(grid, [](const std::function<void()>& handler) { handler(); }) {
        fill(grid);
        widget.setFont(qt::gridFont());
        widget.resize(320, 100);
        widget.show();
    }
    // Paints the way a window's backing store does: into an image of one of the formats screens use.
    QImage picture(QImage::Format format = QImage::Format_RGB32) {
        QImage target(widget.viewport()->size(), format);
        target.fill(Qt::magenta);
        widget.viewport()->render(&target);
        return target.convertToFormat(QImage::Format_RGB32);
    }

    StringGrid grid;
    qt::GridWidget widget;
};

// Draws every cell's text the plain way, each time shaped anew, over a picture of the grid without its texts.
QImage drawnAfresh(GridView& view) {
    std::vector<std::vector<UString>> texts(kCols, std::vector<UString>(kRows));
    for (int col = 0; col < kCols; ++col) {
        for (int row = 0; row < kRows; ++row) {
            texts[col][row] = view.grid.cell(col, row);
            view.grid.setCell(col, row, {});
        }
    }
    QImage picture = view.picture();
    for (int col = 0; col < kCols; ++col) {
        for (int row = 0; row < kRows; ++row)
            view.grid.setCell(col, row, texts[col][row]);
    }
    QPainter painter(&picture);
    painter.setFont(view.widget.font());
    painter.setLayoutDirection(view.widget.layoutDirection());
    const GridRect selection = view.grid.Selection();
    for (int col = 0; col < kCols; ++col) {
        for (int row = 0; row < kRows; ++row) {
            const QRect cell = view.widget.cellRect(col, row);
            const bool fixed = col < view.grid.FixedCols() || row < view.grid.FixedRows();
            const bool selected = !fixed && col >= selection.Left && col <= selection.Right && row >= selection.Top &&
                                  row <= selection.Bottom;
            painter.setPen(view.widget.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.setClipRect(cell);
            painter.drawText(QPoint(cell.left() + 2, cell.top() + 2 + painter.fontMetrics().ascent()),
                             qt::toQString(texts[col][row]));
        }
    }
    return picture;
}

using Change = std::function<void(GridView&)>;

} // namespace

class GridTextPaintTest : public QObject {
    Q_OBJECT
private slots:
    void keptCellsLookAsCellsDrawnAfresh_data() {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("opaque") << QImage::Format_RGB32;
        QTest::newRow("with alpha") << QImage::Format_ARGB32_Premultiplied;
    }
    void keptCellsLookAsCellsDrawnAfresh() {
        QFETCH(QImage::Format, format);
        GridView view;
        view.picture(format); // the first frame draws the cells as they come and the next ones keep them painted
        const QImage kept = view.picture(format);
        QCOMPARE(kept, drawnAfresh(view));
    }

    void aChangeIsPaintedAsOnAGridSeenForTheFirstTime_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("text") << Change([](GridView& v) { v.grid.setCell(1, 1, u"継手配管12"); });
        QTest::newRow("text of a header") << Change([](GridView& v) { v.grid.setCell(2, 0, u"数量"); });
        QTest::newRow("narrower column") << Change([](GridView& v) { v.grid.setColWidth(3, 30); });
        QTest::newRow("wider column") << Change([](GridView& v) { v.grid.setColWidth(3, 200); });
        QTest::newRow("lower row") << Change([](GridView& v) { v.grid.setRowHeight(1, 8); });
        QTest::newRow("font size") << Change([](GridView& v) {
            QFont larger = qt::gridFont();
            larger.setPixelSize(17);
            v.widget.setFont(larger);
        });
        QTest::newRow("font family") << Change([](GridView& v) { v.widget.setFont(qt::windowFont()); });
        QTest::newRow("scrolled") << Change([](GridView& v) { v.grid.setLeftCol(2); });
        QTest::newRow("selection") << Change([](GridView& v) { v.grid.setSelection({2, 1, 3, 2}); });
        QTest::newRow("highlight colours") << Change([](GridView& v) {
            QPalette palette = v.widget.palette();
            palette.setColor(QPalette::Highlight, Qt::darkGreen);
            palette.setColor(QPalette::HighlightedText, Qt::yellow);
            v.widget.setPalette(palette);
        });
    }
    void aChangeIsPaintedAsOnAGridSeenForTheFirstTime() {
        QFETCH(Change, change);
        GridView seen;
        seen.picture();
        seen.picture();
        change(seen);
        GridView fresh;
        change(fresh);
        for (int frame = 0; frame < 2; ++frame)
            QCOMPARE(seen.picture(), fresh.picture());
        QCOMPARE(seen.picture(), drawnAfresh(seen));
    }

    void aCellIsKeptPaintedFromItsSecondFrameOn() {
        QImage target(200, 200, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.setFont(qt::gridFont());
        qt::CellPictureCache cache;
        const QRect cell(0, 0, 40, 20);
        const auto noPaint = [](QPainter&, const QRect&) {};
        const auto frame = [&](const UString& text, const QRect& rect, QRgb pen = 0xff000000) {
            cache.beginFrame(painter);
            const qt::CellLook look{text, rect.size(), false, 0xffffffff, pen};
            const bool kept = cache.picture(1, 1, look, rect, noPaint) != nullptr;
            cache.endFrame();
            return kept;
        };
        QVERIFY(!frame(u"配管", cell));
        QVERIFY(frame(u"配管", cell));
        QVERIFY(frame(u"配管", cell.translated(0, 21)));
        QVERIFY(!frame(u"継手", cell));
        QVERIFY(frame(u"継手", cell));
        QVERIFY(!frame(u"継手", cell.adjusted(0, 0, 10, 0)));
        QVERIFY(frame(u"継手", cell.adjusted(0, 0, 10, 0)));
        QVERIFY(!frame(u"継手", cell.adjusted(0, 0, 10, 0), 0xffffffff));
    }

    // Scrolling through a long table must not keep a shaped text for every cell it ever showed.
    void onlyRecentlyPaintedCellsAreKept() {
        QImage target(200, 200, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.setFont(qt::gridFont());
        qt::CellPictureCache cache;
        constexpr int kVisible = 100;
        const UString text = u"配管";
        const qt::CellLook look{text, QSize(40, 20), false, 0xffffffff, 0xff000000};
        for (int frame = 0; frame < 50; ++frame) {
            cache.beginFrame(painter);
            for (int cell = 0; cell < kVisible; ++cell)
                cache.picture(0, frame * 7 + cell, look, QRect(0, 0, 40, 20), [](QPainter&, const QRect&) {});
            cache.endFrame();
            QVERIFY2(cache.size() <= 2 * kVisible, qPrintable(QString::number(cache.size())));
        }
    }
};

int runGridTextPaintTests(int argc, char** argv) {
    GridTextPaintTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "grid_text_paint_test.moc"
