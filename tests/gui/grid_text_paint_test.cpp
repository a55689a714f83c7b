// The grid keeps its cells' pictures from frame to frame; what it paints must stay what drawing each text
// afresh paints, however the texts, the selection, the column widths and the font change in between.
#include "grid/cell_lines.h"
#include "ui/qt/cell_picture_cache.h"
#include "ui/qt/fonts.h"
#include "ui/qt/grid_painter.h"
#include "ui/qt/grid_widget.h"
#include "ui/qt/qt_text.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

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

// What the screen shows of the grid's cells: the window's backing store, where scrolling moves the pixels.
QImage viewportOnScreen(qt::GridWidget& widget) {
    QCoreApplication::processEvents();
    const QPoint at = widget.viewport()->mapTo(&widget, QPoint(0, 0));
    const QSize size = widget.viewport()->size();
    return widget.screen()
        ->grabWindow(widget.winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Draws the grid the classic way, from nothing: the base colour, the grid lines down and across the whole grid,
// then each cell's background and its text, cut at the cell's edge and each time shaped anew.
QImage drawnAfresh(GridView& view) {
    QImage picture(view.widget.viewport()->size(), QImage::Format_RGB32);
    const QPalette& palette = view.widget.palette();
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), palette.color(QPalette::Base));
    const GridGeometry g = view.widget.cellGeometry();
    const int right = g.columns().back().end() + 1;
    const int bottom = g.rows().back().end() + 1;
    for (const CellSpan& col : g.columns()) {
        const bool fixed = col.index < view.grid.FixedCols();
        painter.fillRect(col.end(), 0, 1, fixed ? bottom : g.fixedHeight(), qt::GridColors::kFixedLine);
        if (!fixed)
            painter.fillRect(col.end(), g.fixedHeight(), 1, bottom - g.fixedHeight(), qt::GridColors::kLine);
    }
    for (const CellSpan& row : g.rows()) {
        const bool fixed = row.index < view.grid.FixedRows();
        painter.fillRect(0, row.end(), fixed ? right : g.fixedWidth(), 1, qt::GridColors::kFixedLine);
        if (!fixed)
            painter.fillRect(g.fixedWidth(), row.end(), right - g.fixedWidth(), 1, qt::GridColors::kLine);
    }
    painter.setFont(view.widget.font());
    painter.setLayoutDirection(view.widget.layoutDirection());
    const GridRect selection = view.grid.Selection();
    for (const CellSpan& col : g.columns()) {
        for (const CellSpan& row : g.rows()) {
            const QRect cell(col.start, row.start, col.size, row.size);
            if (cell.isEmpty())
                continue;
            const bool fixed = col.index < view.grid.FixedCols() || row.index < view.grid.FixedRows();
            const bool selected = !fixed && col.index >= selection.Left && col.index <= selection.Right &&
                                  row.index >= selection.Top && row.index <= selection.Bottom;
            if (fixed) {
                painter.fillRect(cell, qt::GridColors::kFixed);
                painter.fillRect(cell.left(), cell.top(), cell.width(), 1, qt::GridColors::kBevelLight);
                painter.fillRect(cell.left(), cell.top(), 1, cell.height(), qt::GridColors::kBevelLight);
                painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, qt::GridColors::kBevelShadow);
                painter.fillRect(cell.right(), cell.top(), 1, cell.height(), qt::GridColors::kBevelShadow);
            } else if (selected) {
                painter.fillRect(cell, palette.color(QPalette::Highlight));
            }
            painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.setClipRect(cell);
            // A text's lines stand one line spacing apart from the top of the cell down.
            int baseline = cell.top() + 2 + painter.fontMetrics().ascent();
            for (const std::u16string_view line : cellLines(view.grid.cell(col.index, row.index))) {
                painter.drawText(QPoint(cell.left() + 2, baseline), qt::toQString(UString(line)));
                baseline += painter.fontMetrics().lineSpacing();
            }
            painter.setClipping(false);
        }
    }
    return picture;
}

using Change = std::function<void(GridView&)>;

// A table taller and wider than its view, with two fixed rows, a selection, notes, update tints of every kind,
// the focus frame and greyed columns whose fill reaches over the grid lines and into the cell on the left, all of
// which must move with their cells when the view scrolls.
struct ScrollingView {
    static constexpr int kCols = 14;
    static constexpr int kRows = 60;

    ScrollingView() : grid(kCols, kRows), widget(grid, [](const std::function<void()>& handler) { handler(); }) {
        for (int col = 0; col < kCols; ++col) {
            for (int row = 0; row < kRows; ++row)
                grid.setCell(col, row, col % 3 == 0 ? u"配管" + decimal(row) : u"T" + decimal(row * kCols + col));
        }
        grid.setFixedRows(2);
        grid.setColWidth(4, 70);
        grid.setRowHeight(9, 31);
        grid.setCellNote(5, 9, u"注記");
        grid.setCellNote(8, 20, u"注記");
        grid.setSelection({3, 7, 6, 14});
        grid.onCellPending = [](int col, int row) {
            constexpr PendingState kStates[] = {PendingState::Unchanged, PendingState::Changed,   PendingState::Erased,
                                                PendingState::Added,     PendingState::Unchanged, PendingState::Failed};
            return CellPending{(col * 7 + row) % 4 == 0 ? kStates[(col + row) % 6] : PendingState::Unchanged, {}};
        };
        grid.onDrawCell = [this](int col, int row, const PixelRect& rect, DrawState state) {
            if (state.Fixed || col % 3 != 0)
                return std::optional<CellOverpaint>();
            return std::optional(
                CellOverpaint{{rect.Left - 4, rect.Top, rect.Right + 1, rect.Bottom + 1}, rect, grid.cell(col, row)});
        };
        widget.setFont(qt::gridFont());
        widget.resize(420, 330);
    }
    QImage onScreen() { return viewportOnScreen(widget); }
    QImage repaintedWhole() {
        QImage target(widget.viewport()->size(), QImage::Format_RGB32);
        widget.viewport()->render(&target);
        return target;
    }

    StringGrid grid;
    qt::GridWidget widget;
};

// Lets the widget shape the texts in and around its view, as it does while the program waits for input.
void shapeAhead(qt::GridWidget& widget) {
    QCoreApplication::processEvents();
    while (widget.shapingAhead())
        QCoreApplication::processEvents();
}

// A table of `rows` rows under the view's first ones, each text new, in a view of a few pages.
void lengthen(GridView& view, int rows) {
    view.grid.setRowCount(rows);
    for (int row = kRows; row < rows; ++row) {
        view.grid.setCell(0, row, decimal(row));
        for (int col = 1; col < kCols; ++col)
            view.grid.setCell(col, row, UString(kTexts[col][row % kRows]) + decimal(row));
    }
}

// Shows the view and waits until its pictures are painted ahead on the painter's thread, which the first
// picture it painted proved fit for it.
bool paintsInWorker(GridView& view) {
    if (!QTest::qWaitForWindowExposed(&view.widget))
        return false;
    // The picture drawn afresh has no focus frame.
    view.widget.clearFocus();
    viewportOnScreen(view.widget);
    shapeAhead(view.widget);
    return view.widget.cellPictures().paintsInWorker();
}

// Adds up the area of the viewport's paint events.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* viewport) { viewport->installEventFilter(this); }
    qint64 area = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
                area += qint64(r.width()) * r.height();
            }
        }
        return false;
    }
};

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
        // The first frame paints every cell directly, over the long grid lines; the second copies the cells it
        // keeps over them, and from then on, as most cells are copied, each cell brings its own lines.
        view.picture(format);
        for (int frame = 0; frame < 2; ++frame)
            QCOMPARE(view.picture(format), drawnAfresh(view));
    }

    void aChangeIsPaintedAsOnAGridSeenForTheFirstTime_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("text") << Change([](GridView& v) { v.grid.setCell(1, 1, u"継手配管12"); });
        QTest::newRow("text of a header") << Change([](GridView& v) { v.grid.setCell(2, 0, u"数量"); });
        QTest::newRow("narrower column") << Change([](GridView& v) { v.grid.setColWidth(3, 30); });
        QTest::newRow("wider column") << Change([](GridView& v) { v.grid.setColWidth(3, 200); });
        QTest::newRow("lower row") << Change([](GridView& v) { v.grid.setRowHeight(1, 8); });
        QTest::newRow("hidden column and row") << Change([](GridView& v) {
            v.grid.setColWidth(2, 0);
            v.grid.setRowHeight(0, 0);
        });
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

    // A text with line breaks shows its lines one under the other from the top of its cell, cut at the cell's
    // edges, directly and from its kept picture alike; the other cells stay as they were.
    void aTextWithLineBreaksShowsItsLinesInItsCell_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room");  // the row's height in line spacings, below the text's inset
        QTest::addColumn<int>("lines"); // the runs of inked pixel rows the cell shows
        QTest::newRow("two lines in a tall row") << QStringLiteral("MM\nMM") << 3 << 2;
        QTest::newRow("a pasted break") << QStringLiteral("MM\r\nMM") << 3 << 2;
        QTest::newRow("a third line below the cell") << QStringLiteral("MM\nMM\nMM") << 2 << 2;
        QTest::newRow("a break at the end") << QStringLiteral("MM\n") << 3 << 1;
    }
    void aTextWithLineBreaksShowsItsLinesInItsCell() {
        QFETCH(QString, text);
        QFETCH(int, room);
        QFETCH(int, lines);
        GridView view;
        view.grid.setSelection({3, 2, 3, 2});
        view.grid.setRowHeight(1, 2 + room * QFontMetrics(view.widget.font()).lineSpacing());
        view.grid.setCell(2, 1, qt::fromQString(text));
        const QRect cell = view.widget.cellRect(2, 1);
        for (int frame = 0; frame < 2; ++frame) {
            const QImage picture = view.picture();
            QCOMPARE(picture, drawnAfresh(view));
            int runs = 0;
            bool inked = false;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                bool ink = false;
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ink = ink || picture.pixel(x, y) != view.widget.palette().color(QPalette::Base).rgb();
                runs += ink && !inked;
                inked = ink;
            }
            QCOMPARE(runs, lines);
        }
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
            cache.endFrame(1, 1, [](int, int) { return true; });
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

    // Each text drawn from its shaped glyphs looks as the same text shaped while it is drawn: in a plain cell, in
    // a selected one, cut at a narrow cell's edge.
    void aShapedTextLooksAsATextDrawnDirectly() {
        QImage direct(400, 40, QImage::Format_RGB32);
        QImage shaped(400, 40, QImage::Format_RGB32);
        QPainter directPainter(&direct);
        QPainter shapedPainter(&shaped);
        for (QPainter* p : {&directPainter, &shapedPainter}) {
            p->setFont(qt::gridFont());
            p->setLayoutDirection(Qt::LeftToRight);
        }
        qt::PreparedTextCache cache;
        cache.usePainter(shapedPainter);
        const QRect cells[] = {{0, 0, 400, 20}, {0, 20, 37, 20}};
        const QColor pens[] = {Qt::black, Qt::white};
        for (const auto& column : kTexts) {
            for (const char16_t* text : column) {
                if (!*text)
                    continue;
                cache.prepare(text);
                for (const QRect& cell : cells) {
                    for (const QColor& pen : pens) {
                        direct.fill(Qt::darkBlue);
                        shaped.fill(Qt::darkBlue);
                        const QPoint origin(cell.left() + 2, cell.top() + 2 + directPainter.fontMetrics().ascent());
                        directPainter.setPen(pen);
                        shapedPainter.setPen(pen);
                        directPainter.setClipRect(cell);
                        shapedPainter.setClipRect(cell);
                        directPainter.drawText(origin, qt::toQString(text));
                        QVERIFY(cache.draw(shapedPainter, origin, text));
                        QVERIFY2(direct == shaped, qPrintable(qt::toQString(text)));
                    }
                }
            }
        }
    }

    // Whether the grid draws a text shaped ahead or shapes it while drawing, and whether a cell was edited since,
    // its picture is the one of a grid drawn afresh.
    void cellsShapedAheadLookAsCellsDrawnAfresh() {
        GridView view;
        QVERIFY(QTest::qWaitForWindowExposed(&view.widget));
        // The picture drawn afresh has no focus frame.
        view.widget.clearFocus();
        const auto onScreen = [&view] { return viewportOnScreen(view.widget); };
        QCOMPARE(onScreen(), drawnAfresh(view));
        shapeAhead(view.widget);
        for (int col = 0; col < kCols; ++col) {
            for (int row = 0; row < kRows; ++row)
                QVERIFY(!*kTexts[col][row] || view.widget.preparedTexts().contains(kTexts[col][row]));
        }
        view.widget.viewport()->update();
        QCOMPARE(onScreen(), drawnAfresh(view));
        view.grid.setCell(1, 1, u"継手配管99");
        view.grid.setCell(3, 2, u"1");
        for (int frame = 0; frame < 2; ++frame)
            QCOMPARE(onScreen(), drawnAfresh(view));
        shapeAhead(view.widget);
        QVERIFY(view.widget.preparedTexts().contains(u"継手配管99"));
        view.widget.viewport()->update();
        QCOMPARE(onScreen(), drawnAfresh(view));
    }

    // The cache holds at most its number of texts and forgets the one drawn longest ago; what it says it holds in
    // memory goes down with what it forgets.
    void shapedTextsStayWithinTheirBound() {
        QImage target(100, 100, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.setFont(qt::gridFont());
        qt::PreparedTextCache cache(4);
        cache.usePainter(painter);
        const auto text = [](int i) { return u"配管" + decimal(100 + i); };
        for (int i = 0; i < 4; ++i)
            QVERIFY(cache.prepare(text(i)));
        const std::size_t fourTexts = cache.bytes();
        QVERIFY(cache.draw(painter, QPointF(2, 14), text(0)));
        for (int i = 4; i < 40; ++i) {
            QVERIFY(cache.prepare(text(i)));
            QVERIFY(cache.size() <= 4);
            QVERIFY2(cache.bytes() <= fourTexts, qPrintable(QString::number(cache.bytes())));
        }
        QVERIFY(!cache.contains(text(0)));
        QVERIFY(cache.contains(text(39)));
        QVERIFY(!cache.draw(painter, QPointF(2, 14), text(1)));
        // Drawing keeps a text: the one drawn between two others outlives the older one.
        QVERIFY(cache.draw(painter, QPointF(2, 14), text(36)));
        cache.prepare(text(40));
        QVERIFY(cache.contains(text(36)));
        QVERIFY(!cache.contains(text(37)));
        // Another font shapes every text anew.
        QFont larger = qt::gridFont();
        larger.setPixelSize(20);
        painter.setFont(larger);
        cache.usePainter(painter);
        QCOMPARE(cache.size(), std::size_t(0));
        QCOMPARE(cache.bytes(), std::size_t(0));
    }

    void aScrolledViewShowsWhatAWholeRepaintShows_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        // Counted back from the scroll bar's end when not above 0.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The cell editor open on the cursor, (6, 14).
        QTest::addColumn<bool>("editing");
        QTest::newRow("down a row") << Qt::Vertical << 5 << 6 << false;
        QTest::newRow("down three rows, as the wheel does") << Qt::Vertical << 5 << 8 << false;
        QTest::newRow("down past a tall row") << Qt::Vertical << 8 << 10 << false;
        QTest::newRow("up two rows") << Qt::Vertical << 10 << 8 << false;
        QTest::newRow("to the last row") << Qt::Vertical << -2 << 0 << false;
        QTest::newRow("right a column") << Qt::Horizontal << 2 << 3 << false;
        QTest::newRow("right past a wide column") << Qt::Horizontal << 3 << 5 << false;
        QTest::newRow("left a column") << Qt::Horizontal << 4 << 3 << false;
        QTest::newRow("to the last column") << Qt::Horizontal << -1 << 0 << false;
        QTest::newRow("down a row, editing") << Qt::Vertical << 5 << 6 << true;
        QTest::newRow("right a column, editing") << Qt::Horizontal << 2 << 3 << true;
        QTest::newRow("the edited cell out of view") << Qt::Vertical << 12 << 16 << true;
        QTest::newRow("the edited cell into view") << Qt::Vertical << 16 << 12 << true;
    }
    void aScrolledViewShowsWhatAWholeRepaintShows() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, editing);
        ScrollingView view;
        view.widget.show();
        view.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view.widget));
        view.widget.setFocus();
        QVERIFY(view.widget.hasFocus()); // the current cell shows its focus frame
        if (editing)
            view.grid.showEditor();
        QScrollBar* bar =
            orientation == Qt::Vertical ? view.widget.verticalScrollBar() : view.widget.horizontalScrollBar();
        const auto position = [bar](int value) { return value > 0 ? value : bar->maximum() + value; };
        // Where the count of whole rows (columns) in view changes, the model brings the cursor back into view;
        // the second time the view stays where it is sent.
        bar->setValue(position(from));
        bar->setValue(position(from));
        view.onScreen();
        view.onScreen(); // kept pictures from here on

        PaintedArea painted(view.widget.viewport());
        bar->setValue(position(to));
        const QImage scrolled = view.onScreen();
        const qint64 paintedArea = painted.area;
        QCOMPARE(scrolled, view.repaintedWhole());
        // Qt repaints more around a moving editor; without one only a strip is painted.
        const QSize size = view.widget.viewport()->size();
        if (!editing)
            QVERIFY2(paintedArea < qint64(size.width()) * size.height() / 2, qPrintable(QString::number(paintedArea)));
    }

    void aScrollByTheKeysMovesThePictureAsTheScrollBarDoes_data() {
        QTest::addColumn<int>("key");
        // Whether the scroll moves the picture by less than the view, and so paints only a strip.
        QTest::addColumn<bool>("strip");
        QTest::newRow("down off the last row") << int(Qt::Key_Down) << true;
        QTest::newRow("up off the first row") << int(Qt::Key_Up) << true;
        QTest::newRow("right off the last column") << int(Qt::Key_Right) << true;
        QTest::newRow("left off the first column") << int(Qt::Key_Left) << true;
        QTest::newRow("a page down") << int(Qt::Key_PageDown) << false;
        QTest::newRow("a page up") << int(Qt::Key_PageUp) << false;
    }
    void aScrollByTheKeysMovesThePictureAsTheScrollBarDoes() {
        QFETCH(int, key);
        QFETCH(bool, strip);
        ScrollingView view;
        view.widget.show();
        view.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view.widget));
        view.widget.setFocus();
        view.grid.setTopRow(5);
        view.grid.setLeftCol(3);
        // The cursor on the edge of the view the key moves it off, so that the view scrolls with it.
        const int top = view.grid.TopRow();
        const int left = view.grid.LeftCol();
        const int bottom = top + view.grid.VisibleRows() - 1;
        const int right = left + view.grid.VisibleCols() - 1;
        const int col = key == Qt::Key_Right ? right : key == Qt::Key_Left ? left : 6;
        const int row = key == Qt::Key_Down || key == Qt::Key_PageDown ? bottom : key == Qt::Key_Up ? top : 12;
        view.grid.setSelection({col, row, col, row});
        view.onScreen();
        view.onScreen();

        PaintedArea painted(view.widget.viewport());
        QTest::keyClick(&view.widget, Qt::Key(key));
        const QImage scrolled = view.onScreen();
        const qint64 paintedArea = painted.area;
        QVERIFY(view.grid.TopRow() != top || view.grid.LeftCol() != left);
        QCOMPARE(scrolled, view.repaintedWhole());
        const QSize size = view.widget.viewport()->size();
        if (strip)
            QVERIFY2(paintedArea < qint64(size.width()) * size.height() / 2, qPrintable(QString::number(paintedArea)));
    }

    // While the program waits, the pictures of the page below the view are painted; the page scrolled into view
    // is then copied from them and looks as drawn afresh. A change between the painting and the scroll (the text,
    // the width, the font, the selection) leaves the picture painted ahead unused.
    void aPagePaintedAheadLooksAsDrawnAfresh_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("copied"); // whether the page below is still mostly copied from its pictures
        QTest::newRow("nothing") << Change([](GridView&) {}) << true;
        QTest::newRow("text") << Change([](GridView& v) {
            for (int col = 1; col < kCols; ++col)
                v.grid.setCell(col, v.grid.TopRow() + v.grid.VisibleRows() + 1, u"継手配管99");
        }) << true;
        QTest::newRow("width") << Change([](GridView& v) {
            for (int col = 1; col < kCols; ++col)
                v.grid.setColWidth(col, 70 + col);
        }) << false;
        QTest::newRow("font") << Change([](GridView& v) { v.widget.setFont(qt::windowFont()); }) << false;
        QTest::newRow("selection") << Change([](GridView& v) {
            const int below = v.grid.TopRow() + v.grid.VisibleRows();
            v.grid.setSelection({1, below, 3, below + 20});
        }) << false;
    }
    void aPagePaintedAheadLooksAsDrawnAfresh() {
        QFETCH(Change, change);
        QFETCH(bool, copied);
        GridView view;
        view.grid.setRowCount(40);
        for (int row = kRows; row < 40; ++row) {
            view.grid.setCell(0, row, decimal(row));
            for (int col = 1; col < kCols; ++col)
                view.grid.setCell(col, row, UString(kTexts[col][row % kRows]) + decimal(row));
        }
        QVERIFY(QTest::qWaitForWindowExposed(&view.widget));
        // The picture drawn afresh has no focus frame.
        view.widget.clearFocus();
        const auto onScreen = [&view] { return viewportOnScreen(view.widget); };
        QCOMPARE(onScreen(), drawnAfresh(view));
        shapeAhead(view.widget);
        QVERIFY(view.widget.cellPictures().aheadSize() >= std::size_t(view.grid.VisibleRows() * (kCols - 1)));
        QVERIFY(view.widget.cellPictures().aheadBytes() <= qt::CellPictureCache::kAheadBytes);

        change(view);
        view.grid.setTopRow(view.grid.TopRow() + view.grid.VisibleRows());
        QCOMPARE(onScreen(), drawnAfresh(view));
        QCOMPARE(view.widget.cellPictures().mostlyCopied(), copied);
    }

    // On its own thread the painter paints the pages the view last moved towards; a page scrolled into view is
    // copied from those pictures and looks as drawn afresh, down as up.
    void aPagePaintedOnThePaintersThreadLooksAsDrawnAfresh_data() {
        QTest::addColumn<int>("step"); // pages a scroll moves the view, down or up
        QTest::newRow("down") << 1;
        QTest::newRow("up") << -1;
    }
    void aPagePaintedOnThePaintersThreadLooksAsDrawnAfresh() {
        QFETCH(int, step);
        GridView view;
        lengthen(view, 200);
        view.grid.setTopRow(100);
        QVERIFY(paintsInWorker(view));
        const int page = view.grid.VisibleRows();
        const std::size_t before = view.widget.cellPictures().paintedByWorker();
        for (int scroll = 0; scroll < 3; ++scroll) {
            view.grid.setTopRow(view.grid.TopRow() + step * page);
            QCOMPARE(viewportOnScreen(view.widget), drawnAfresh(view));
            shapeAhead(view.widget);
        }
        QVERIFY(view.widget.cellPictures().paintedByWorker() >= before + std::size_t(2 * page * (kCols - 1)));
        QVERIFY(view.widget.cellPictures().aheadBytes() <= qt::CellPictureCache::kAheadBytes);
        view.grid.setTopRow(view.grid.TopRow() + step * page);
        QCOMPARE(viewportOnScreen(view.widget), drawnAfresh(view));
        QVERIFY(view.widget.cellPictures().mostlyCopied());
    }

    // Pictures are painted ahead on the painter's thread only where it paints what the window's thread paints;
    // elsewhere they stay painted while the program waits for input.
    void thePaintersThreadIsUsedOnlyWhereItPaintsAsTheWindowDoes_data() {
        QTest::addColumn<bool>("alike");
        QTest::newRow("same pixels") << true;
        QTest::newRow("other pixels") << false;
    }
    void thePaintersThreadIsUsedOnlyWhereItPaintsAsTheWindowDoes() {
        QFETCH(bool, alike);
        static bool paintsAlike = false;
        paintsAlike = alike;
        const auto paint = [](QPainter& painter, const qt::CellSnapshot& cell) {
            const bool here = QThread::currentThread() == QCoreApplication::instance()->thread();
            qt::GridPainter::paintSnapshot(painter, cell);
            if (!here && !paintsAlike)
                painter.fillRect(0, 0, 2, 2, Qt::red);
        };
        QImage target(200, 200, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.setFont(qt::gridFont());
        qt::CellPictureCache cache(paint, [] {});
        cache.beginFrame(painter);
        cache.endFrame(0, 1, [](int, int) { return true; });
        QVERIFY(cache.paintsAhead());
        cache.tryWorker();
        QVERIFY(QTest::qWaitFor([&] {
            cache.takeAhead();
            return !cache.workerBusy();
        }));
        QCOMPARE(cache.paintsInWorker(), alike);
        const UString text = u"配管";
        const qt::CellLook look{text, QSize(40, 20), false, 0xffffffff, 0xff000000};
        QVERIFY(cache.paintAhead(0, 5, look, [](QPainter&, const QRect&) {}));
    }

    // The painter's thread paints copies of the cells; a cell whose text changes meanwhile, or after its picture
    // is done, shows its new text when it scrolls into view.
    void aCellChangedWhileItsPictureIsPaintedShowsItsNewText_data() {
        QTest::addColumn<bool>("finished"); // whether the picture of the old text was finished first
        QTest::newRow("being painted") << false;
        QTest::newRow("painted") << true;
    }
    void aCellChangedWhileItsPictureIsPaintedShowsItsNewText() {
        QFETCH(bool, finished);
        GridView view;
        lengthen(view, 200);
        QVERIFY(paintsInWorker(view));
        const int page = view.grid.VisibleRows();
        // Paging down sends the painter's thread the next pages.
        view.grid.setTopRow(view.grid.TopRow() + page);
        viewportOnScreen(view.widget);
        if (finished)
            shapeAhead(view.widget);
        const int below = view.grid.TopRow() + page;
        for (int row = below; row < below + page; ++row)
            view.grid.setCell(1, row, u"継手配管" + decimal(row * 7));
        view.grid.setTopRow(below);
        QCOMPARE(viewportOnScreen(view.widget), drawnAfresh(view));
        shapeAhead(view.widget);
        view.widget.viewport()->update();
        QCOMPARE(viewportOnScreen(view.widget), drawnAfresh(view));
    }

    // The painter's thread may be painting when the window closes or the grid changes under it (another table,
    // another size, another font): nothing it painted for the grid as it was is shown, and nothing of the window
    // is used after it is gone.
    void workOnThePaintersThreadEndsWithWhatItPaintsFor_data() {
        QTest::addColumn<Change>("change"); // none: the window closes
        QTest::newRow("window closed") << Change();
        QTest::newRow("another table") << Change([](GridView& v) {
            for (int row = 0; row < v.grid.RowCount(); ++row)
                v.grid.setCell(2, row, u"別表" + decimal(row));
        });
        QTest::newRow("resized") << Change([](GridView& v) { v.widget.resize(300, 140); });
        QTest::newRow("font") << Change([](GridView& v) { v.widget.setFont(qt::windowFont()); });
    }
    void workOnThePaintersThreadEndsWithWhatItPaintsFor() {
        QFETCH(Change, change);
        auto view = std::make_unique<GridView>();
        // Pages of many cells, so that the painter's thread is still at them when the change comes.
        lengthen(*view, 2000);
        view->grid.setColCount(16);
        for (int row = 1; row < view->grid.RowCount(); ++row) {
            for (int col = kCols; col < 16; ++col)
                view->grid.setCell(col, row, u"継手" + decimal(row * 16 + col));
        }
        view->widget.resize(900, 700);
        QVERIFY(paintsInWorker(*view));
        view->grid.setTopRow(view->grid.TopRow() + view->grid.VisibleRows());
        view->widget.viewport()->repaint();
        QVERIFY(view->widget.cellPictures().workerBusy());
        if (!change) {
            view.reset();
            QCoreApplication::processEvents();
            return;
        }
        change(*view);
        view->grid.setTopRow(view->grid.TopRow() + view->grid.VisibleRows());
        QCOMPARE(viewportOnScreen(view->widget), drawnAfresh(*view));
        shapeAhead(view->widget);
        view->grid.setTopRow(view->grid.TopRow() + view->grid.VisibleRows());
        QCOMPARE(viewportOnScreen(view->widget), drawnAfresh(*view));
    }

    // Scrolling through a long table must not keep a picture for every cell it ever showed, nor forget the cells
    // in view that a frame repainting only what scrolled into view left alone.
    void onlyCellsInViewAreKept() {
        QImage target(200, 200, QImage::Format_RGB32);
        QPainter painter(&target);
        painter.setFont(qt::gridFont());
        qt::CellPictureCache cache;
        constexpr int kVisible = 100;
        constexpr int kStep = 7;
        const UString text = u"配管";
        const qt::CellLook look{text, QSize(40, 20), false, 0xffffffff, 0xff000000};
        const auto paintRows = [&](int first, int from, int to) {
            cache.beginFrame(painter);
            int kept = 0;
            for (int row = from; row < to; ++row)
                kept += cache.picture(0, row, look, QRect(0, 0, 40, 20), [](QPainter&, const QRect&) {}) != nullptr;
            cache.endFrame(to - from, kVisible, [&](int, int row) { return row >= first && row < first + kVisible; });
            return kept;
        };
        int first = 0;
        for (; first < 50 * kStep; first += kStep) {
            paintRows(first, first, first + kVisible);
            QVERIFY2(cache.size() <= 2 * kVisible, qPrintable(QString::number(cache.size())));
        }
        // Scrolled by a few rows, the frame paints only the rows that came into view.
        paintRows(first, first + kVisible - kStep, first + kVisible);
        QCOMPARE(paintRows(first, first, first + kVisible - kStep), kVisible - kStep);
    }
};

int runGridTextPaintTests(int argc, char** argv) {
    GridTextPaintTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "grid_text_paint_test.moc"
