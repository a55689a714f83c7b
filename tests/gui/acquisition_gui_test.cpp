/*
 * Runs the acquisition command in the main window against a simulated drawing and checks the grid,
 * the log, the title and the error reports. The fixture supplies the window, scriptPick sets what
 * the user is to have picked, and a click on Button1 starts the command inside acceptMessageBoxes,
 * which returns the texts of the boxes that came up. The last test builds the program itself, with
 * a server that has no running host.
 */
#include "tests/gui/absent_host.h"
#include "tests/gui/gui_fixture.h"
#include "text/portable_width_mapping.h"
#include "ui/qt/memo_view.h"

#include <QPushButton>
#include <QTest>

namespace qv::testing {

// Qt Test runs the private slots as tests. Q_OBJECT in a .cpp file needs the .moc include at the
// end.
class AcquisitionGuiTest : public QObject {
    Q_OBJECT
private slots:
    void acquireButtonFillsTheGrid() {
        GuiFixture fx;
        fx.drawSmallTable();
        fx.drawing.scriptPick(fx.drawing.ids());
        const QStringList messages =
            acceptMessageBoxes([&] { QTest::mouseClick(&fx.child<QPushButton>("Button1"), Qt::LeftButton); });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));

        const StringGrid& grid = fx.form().StringGrid1;
        // Two data columns and rows plus one fixed of each make 3 x 3.
        QCOMPARE(grid.ColCount(), 3);
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.cell(1, 1), u"表題");
        QCOMPARE(grid.cell(2, 1), u"B");
        QCOMPARE(grid.cell(1, 2), u"C");
        QVERIFY(fx.window().grid().cellRect(2, 2).isValid());
        QVERIFY(fx.child<QPushButton>("Button2").isEnabled());
        QVERIFY(fx.window().popupMenu().actions().at(0)->isEnabled());
        QCOMPARE(fx.window().windowTitle(), QStringLiteral("C:\\drawings\\table.dwg"));
        // The log may reach the memo after the click has returned, so this check polls. Once the
        // start is there, the end is compared directly.
        QTRY_VERIFY(fx.window().memo().toPlainText().startsWith(QStringLiteral("Select = 6\nlen=5\n")));
        QVERIFY(fx.window().memo().toPlainText().endsWith(QStringLiteral("Line = 6, Text = 3\nYoko = 3, Tate = 3")));
        QVERIFY(fx.window().isVisible());
        QVERIFY(!fx.window().isMinimized());
    }

    void failingHostIsReportedAndTheWindowKeepsRunning() {
        GuiFixture fx;
        fx.drawSmallTable();
        fx.drawing.scriptPick(fx.drawing.ids());
        fx.drawing.failOn("Application.ActiveDocument", std::nullopt, u"ホストが応答しません");
        auto& acquire = fx.child<QPushButton>("Button1");
        const QStringList messages = acceptMessageBoxes([&] { QTest::mouseClick(&acquire, Qt::LeftButton); });
        QCOMPARE(messages, QStringList{QStringLiteral("ホストが応答しません")});
        QVERIFY(fx.window().isVisible());
        // The failure must clear the busy state too.
        QVERIFY(!fx.form().Busy());

        // The same window has to acquire normally once the host answers again.
        fx.drawing.clearFailures();
        QVERIFY(acceptMessageBoxes([&] { QTest::mouseClick(&acquire, Qt::LeftButton); }).isEmpty());
        QCOMPARE(fx.form().StringGrid1.cell(2, 1), u"B");
    }

    // Nothing happens, but the log says why: a command that ends without a trace looks like a broken tool.
    void withoutARunningHostAcquiringDoesNothingButSaysWhy() {
        qt::AbsentAutomationServer server;
        qt::EmptyWindowSystem windows;
        MemoryIni ini;
        qt::ProgramWindows program(ini, server, windows, portableWidthMapping());
        program.show();
        const QStringList messages = acceptMessageBoxes(
            [&] { QTest::mouseClick(program.mainWindow().findChild<QPushButton*>("Button1"), Qt::LeftButton); });
        QVERIFY(messages.isEmpty());
        auto* memo = program.mainWindow().findChild<qt::MemoView*>("Memo1");
        QVERIFY(memo);
        // Brings the memo up to date so that its text can be compared without polling.
        memo->synchronise();
        QCOMPARE(memo->toPlainText(), QStringLiteral("[取得] ホスト CAD が起動していません."));
        QCOMPARE(program.mainWindow().windowTitle(), QStringLiteral("Qorvex_Vantoro  2023.2.10"));
        // A successful acquisition enables this button, so here it must stay disabled.
        QVERIFY(!program.form().Button2.Enabled());
    }
};

// qExec returns 0 when no test failed.
int runAcquisitionGuiTests(int argc, char** argv) {
    AcquisitionGuiTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "acquisition_gui_test.moc"
