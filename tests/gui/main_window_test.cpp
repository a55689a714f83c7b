/*
 * Runs the main window over the in-memory host and checks that its Qt widgets and the form object
 * behind them stay in step. Tests reach widgets by object name through GuiFixture::child, which
 * throws if there is none, and reach the form through fx.form(). Some act on the widgets and read
 * the form, others change the form and read the widgets. Changes to the log are read after the
 * event loop has run. Each test builds a new fixture, so settings and control states start afresh.
 */
#include "tests/gui/gui_fixture.h"
#include "ui/qt/up_down_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace qv::testing {

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartIsCentredWithDefaultOptions() {
        GuiFixture fx;
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The position is worked out from 651 x 388, which is 16 wider and 39 higher than the
        // client size checked below. On an 800 x 600 screen the window would be at (74, 106).
        QCOMPARE(fx.window().pos(), QPoint((screen.width() - 651) / 2, (screen.height() - 388) / 2));
        QCOMPARE(fx.window().size(), QSize(635, 349));
        for (const char* name : {"CheckBox2", "CheckBox3", "CheckBox4"})
            QVERIFY2(!fx.child<QCheckBox>(name).isChecked(), name);
        QCOMPARE(fx.child<QLineEdit>("Edit1").text(), QStringLiteral("0.1"));
        // Polled, because text for the log reaches the widget through the event loop and not at
        // once.
        QTRY_COMPARE(fx.window().memo().toPlainText(), QString());
    }

    void captionsAndStates() {
        GuiFixture fx;
        QCOMPARE(fx.window().windowTitle(), QStringLiteral("Qorvex_Vantoro  2023.2.10"));
        const struct {
            const char* name;
            QString text;
            bool enabled;
        } buttons[] = {
            {"Button1", QStringLiteral("取得"), true},        {"Button2", QStringLiteral("更新 (Ctrl+Enter) "), false},
            {"SpeedButton1", QStringLiteral("UNDO"), true},   {"CheckBox2", QStringLiteral("Enter:[→]"), true},
            {"CheckBox3", QStringLiteral("Enter:[↓]"), true}, {"CheckBox4", QStringLiteral("a -> A"), true},
        };
        for (const auto& b : buttons) {
            // The table mixes push buttons, check boxes and a tool button, so they are looked up
            // by their common base class, which has both text() and isEnabled().
            const auto& button = fx.child<QAbstractButton>(b.name);
            QCOMPARE(button.text(), b.text);
            QCOMPARE(button.isEnabled(), b.enabled);
        }
        QCOMPARE(fx.child<QLabel>("Label1").text(), QStringLiteral("許容"));
        QCOMPARE(fx.child<QLabel>("Label1").font().pixelSize(), 13);
        QCOMPARE(fx.window().font().pixelSize(), 11);
        QCOMPARE(fx.window().grid().font().pixelSize(), 13);
        QCOMPARE(fx.child<QLineEdit>("Edit2").text(), QStringLiteral("0"));
        QCOMPARE(fx.child<QLineEdit>("Edit3").text(), QStringLiteral("0"));
        // The mask picks out one horizontal flag; alignment() also holds the vertical one, so
        // comparing the whole value would fail.
        QCOMPARE(fx.child<QLineEdit>("Edit3").alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(fx.child<QLineEdit>("Edit1").alignment() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(fx.child<QLineEdit>("Edit2").focusPolicy(), Qt::StrongFocus);
        // Without a focus policy, a click on UNDO leaves the keyboard focus where it was, while
        // the edit fields take it by click and by Tab.
        QCOMPARE(fx.child<QToolButton>("SpeedButton1").focusPolicy(), Qt::NoFocus);
        QCOMPARE(fx.window().statusPanels().panel(0).text(), QString());
        QCOMPARE(fx.window().statusPanels().panel(2).text(), QStringLiteral("入力候補表示 = [Ctrl+Space] / DblClick"));
        const std::pair<int, int> panelWidths[] = {{0, 120}, {1, 120}, {2, 250}};
        for (const auto& [index, width] : panelWidths)
            QCOMPARE(fx.window().statusPanels().panel(index).width(), width);
    }

    void logIsReadOnlyWithoutWrapAndPassesTabOn() {
        GuiFixture fx;
        QPlainTextEdit& memo = fx.window().memo();
        QVERIFY(memo.isReadOnly());
        QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo.focusPolicy(), Qt::StrongFocus);
        // A text editor normally keeps Tab for itself, even when it is read-only, and would stop
        // keyboard users from moving on.
        QVERIFY(memo.tabChangesFocus());
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Memo1"})
            QVERIFY2(fx.child<QWidget>(name).inputMethodHints() & Qt::ImhPreferLatin, name);
    }

    void logFollowsAppendsClearsAndRewrites() {
        GuiFixture fx;
        fx.form().Memo1.append(u"one");
        fx.form().Memo1.append(u"二");
        // Lets the event loop run once so that the appended lines get from the form to the widget.
        // Comparing without this wait could read the old text.
        QTest::qWait(1);
        QCOMPARE(fx.window().memo().toPlainText(), QStringLiteral("one\n二"));
        // The trailing line break ends "b" and does not leave an empty line behind, so "c" becomes
        // the third line and not the fourth. The widget gives its text back with plain \n.
        fx.form().Memo1.replaceAll(u"a\r\nb\r\n");
        fx.form().Memo1.append(u"c");
        QTest::qWait(1);
        QCOMPARE(fx.window().memo().toPlainText(), QStringLiteral("a\nb\nc"));
        fx.form().Memo1.clear();
        QTest::qWait(1);
        QCOMPARE(fx.window().memo().toPlainText(), QString());
    }

    void controlsSitAtTheirDesignPlacesAndFollowTheirAnchors() {
        GuiFixture fx;
        // Each control has its place at the design size and after growing. The top row stays put,
        // the grid grows both ways, and the log and the two bars widen by 100 and move down by 50.
        // The rectangles of the log, progress bar and status bar overlap by one pixel: the log
        // ends at 320 and the progress bar starts at 319.
        const struct {
            const char* name;
            QRect design;
            QRect grown; // after the client area grew by 100 x 50
        } controls[] = {
            {"Button1", {5, 3, 65, 32}, {5, 3, 65, 32}},
            {"Button2", {71, 3, 99, 32}, {71, 3, 99, 32}},
            {"Panel2", {171, 3, 131, 32}, {171, 3, 131, 32}},
            {"Panel1", {303, 3, 278, 32}, {303, 3, 278, 32}},
            {"SpeedButton1", {587, 3, 38, 32}, {587, 3, 38, 32}},
            {"StringGrid1", {8, 41, 619, 215}, {8, 41, 719, 265}},
            {"Memo1", {0, 259, 635, 61}, {0, 309, 735, 61}},
            {"ProgressBar1", {0, 319, 635, 12}, {0, 369, 735, 12}},
            {"StatusBar1", {0, 330, 635, 19}, {0, 380, 735, 19}},
        };
        for (const auto& c : controls)
            QCOMPARE(fx.child<QWidget>(c.name).geometry(), c.design);
        // 735 x 399 is the design size of 635 x 349 plus 100 x 50. The places are compared
        // straight afterwards, so the controls must be moved during the resize itself and not in a
        // later event.
        fx.window().resize(735, 399);
        for (const auto& c : controls)
            QCOMPARE(fx.child<QWidget>(c.name).geometry(), c.grown);
    }

    void popupMenuEntriesInOrder() {
        GuiFixture fx;
        // The order of this table is the order of the menu. An empty text marks a separator, for
        // which only the name and the kind are compared; its enabled value is not used.
        const struct {
            const char* name;
            QString text; // empty for a separator
            bool enabled;
        } expected[] = {
            {"N6", QStringLiteral("更新"), false},
            {"N5", {}, true},
            {"N1", QStringLiteral("カット ( Ctrl + X )"), true},
            {"N2", QStringLiteral("コピー ( Ctrl + C )"), true},
            {"N3", QStringLiteral("ペースト ( Ctrl + V )"), true},
            {"N4", {}, true},
            {"UNDO1", QStringLiteral("UNDO ( Ctrl + Z )"), false},
            {"N7", {}, true},
            {"N21", QStringLiteral("置換"), true},
            {"N20", {}, true},
            {"N8", QStringLiteral("全角->半角"), true},
            {"N9", QStringLiteral("半角->全角"), true},
            {"N10", {}, true},
            {"N11", QStringLiteral("半角カタカナ->全角"), true},
            {"N12", QStringLiteral("半角数字->全角"), true},
            {"N13", QStringLiteral("半角アルファベット->全角"), true},
            {"N14", QStringLiteral("半角記号->全角"), true},
            {"N15", {}, true},
            {"N16", QStringLiteral("全角カタカナ->半角"), true},
            {"N17", QStringLiteral("全角数字->半角"), true},
            {"N18", QStringLiteral("全角アルファベット->半角"), true},
            {"N19", QStringLiteral("全角記号->半角"), true},
        };
        const QList<QAction*> actions = fx.window().popupMenu().actions();
        // Has to come before the loop: QCOMPARE leaves the test on failure, so expected is not
        // read past its end when the menu has more entries.
        QCOMPARE(actions.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const auto& e = expected[i];
            QCOMPARE(actions[i]->objectName(), QString::fromLatin1(e.name));
            QCOMPARE(actions[i]->isSeparator(), e.text.isEmpty());
            if (!actions[i]->isSeparator()) {
                QCOMPARE(actions[i]->text(), e.text);
                QCOMPARE(actions[i]->isEnabled(), e.enabled);
            }
        }
        // The menu entry follows the form's item after it has been built, without the menu being
        // opened or made again.
        fx.form().N6.setEnabled(true);
        QVERIFY(actions[0]->isEnabled());
    }

    void rightClickOnTheGridOpensThePopupMenu() {
        GuiFixture fx;
        QWidget* viewport = fx.window().grid().viewport();
        // Goes to the viewport, since that is the widget under the pointer in a scroll area, with
        // the same point given in local and global coordinates.
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(60, 30), viewport->mapToGlobal(QPoint(60, 30)));
        QApplication::sendEvent(viewport, &request);
        // Polled, so the test also holds if the menu appears only after sendEvent has returned.
        QTRY_VERIFY(fx.window().popupMenu().isVisible());
        // An open popup takes mouse and keyboard input, so it is closed before the fixture goes
        // away.
        fx.window().popupMenu().close();
    }

    void clickedCheckBoxesGoThroughTheFormsRule() {
        GuiFixture fx;
        auto& box2 = fx.child<QCheckBox>("CheckBox2");
        auto& box3 = fx.child<QCheckBox>("CheckBox3");
        // The point is near the left edge, over the box itself, and so does not depend on how wide
        // the caption is.
        QTest::mouseClick(&box3, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(fx.form().CheckBox3.Checked());
        // Checking CheckBox2 must clear CheckBox3, as the two choose different directions for
        // Enter. The form makes that change, and the last check shows that it gets back to the
        // widget.
        QTest::mouseClick(&box2, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(fx.form().CheckBox2.Checked());
        QVERIFY(!fx.form().CheckBox3.Checked());
        QVERIFY(!box3.isChecked());
    }

    void arrowsStepTheFixedCounts() {
        GuiFixture fx;
        auto& rows = fx.child<qt::UpDownButtons>("UpDown1");
        QTest::mouseClick(&rows.increaseButton(), Qt::LeftButton);
        QCOMPARE(fx.form().UpDown1.Position(), 1);
        QCOMPARE(fx.child<QLineEdit>("Edit2").text(), QStringLiteral("1"));
        // The count shown leaves out the header row that is always fixed: a position of 1 gives
        // two fixed rows.
        QCOMPARE(fx.form().StringGrid1.FixedRows(), 2);
        auto& cols = fx.child<qt::UpDownButtons>("UpDown2");
        // This count is already 0, so a step down must leave it there and not make it negative.
        QTest::mouseClick(&cols.decreaseButton(), Qt::LeftButton);
        QCOMPARE(fx.form().UpDown2.Position(), 0);
        fx.form().UpDown1.setEnabled(false);
        QVERIFY(!rows.isEnabled());
    }

    void typedToleranceReachesTheForm() {
        GuiFixture fx;
        auto& tolerance = fx.child<QLineEdit>("Edit1");
        // The first typed key replaces the selected text. Without the selection, the keys would be
        // added to the default "0.1".
        tolerance.selectAll();
        QTest::keyClicks(&tolerance, "0.25");
        QCOMPARE(fx.form().Edit1.Text(), u"0.25");
    }
};

// Entry point for main.cpp, kept outside the class so that main needs no header for it. The moc
// file included at the end supplies the code that Q_OBJECT declares for the class.
int runMainWindowTests(int argc, char** argv) {
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "main_window_test.moc"
