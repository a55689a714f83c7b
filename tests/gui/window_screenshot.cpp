// Saves a picture of the main window after it has read a small parts list from the in-memory host, for the
// README. Run it on a real display server (scripts/screenshot.sh starts one) so that the fonts are those a
// user sees.
#include "tests/gui/gui_fixture.h"
#include "ui/qt/fonts.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Draws the table: a closed polyline around it, a line between columns and between rows, and each text left
// in its cell.
void drawPartsList(qv::host::memory::MemoryDrawing& drawing) {
    const std::vector<std::vector<qv::UString>> rows{
        {u"品番", u"品名", u"数量", u"材質", u"備考"},     {u"1", u"フランジ", u"4", u"SS400", u""},
        {u"2", u"ボルト M16", u"16", u"SUS304", u"ﾅｯﾄ共"}, {u"3", u"ガスケット", u"2", u"NA", u"t=3"},
        {u"4", u"エルボ 90°", u"2", u"SGP", u""},          {u"5", u"配管 50A", u"12", u"SGP", u"L=5500"},
    };
    const std::vector<double> widths{12, 40, 14, 20, 24};
    const double height = 8;
    double total = 0;
    for (double w : widths)
        total += w;
    const double bottom = -height * static_cast<double>(rows.size());
    drawing.addPolyline({0, 0, total, 0, total, bottom, 0, bottom}, true);
    double x = 0;
    for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
        x += widths[c];
        drawing.addLine({x, 0, 0}, {x, bottom, 0});
    }
    for (std::size_t r = 1; r < rows.size(); ++r)
        drawing.addLine({0, -height * static_cast<double>(r), 0}, {total, -height * static_cast<double>(r), 0});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            if (!rows[r][c].empty())
                drawing.addText(rows[r][c], 0, {x + 1.5, -height * static_cast<double>(r + 1) + 2, 0}, {});
            x += widths[c];
        }
    }
}

} // namespace

// One cell of each state 更新 shows: a new text the drawing refused (failed), then a changed, an emptied and a
// new cell not yet written.
void makePendingEdits(qv::testing::GuiFixture& fx) {
    qv::TzarnVNTForm& form = fx.form();
    qv::StringGrid& grid = form.StringGrid1;
    grid.setCell(5, 5, u"L=3000");
    fx.drawing.failOn("Entity.Copy");
    form.dispatch([&] { form.Button2Click(); });
    fx.drawing.clearFailures();
    grid.setCell(2, 2, u"フランジ 10K");
    grid.setCell(3, 3, u"");
    grid.setCell(5, 2, u"塗装");
    form.Memo1.clear();
}

int main(int argc, char* argv[]) {
    const bool pending = argc == 3 && std::string_view(argv[2]) == "--pending";
    if (argc < 2 || (argc > 2 && !pending)) {
        std::fprintf(stderr, "usage: window_screenshot OUTPUT.png [--pending]\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvex_Vantoro"));
    qv::qt::installFontSubstitutes();

    qv::testing::GuiFixture fx;
    drawPartsList(fx.drawing);
    fx.drawing.scriptPick(fx.drawing.ids());
    fx.form().dispatch([&] { fx.form().Button1Click(); });
    fx.form().Window.setCaption(u"Qorvex_Vantoro  2023.2.10");
    if (pending)
        makePendingEdits(fx);
    fx.form().StringGrid1.setSelection({2, 3, 3, 4});
    fx.window().grid().setFocus();
    QTest::qWait(200);

    const QPixmap picture = fx.window().grab();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
