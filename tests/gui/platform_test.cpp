/*
 * Checks the Qt side of the platform layer by calling it and comparing the result with what Qt
 * itself reports. The tests of clipboard, text width, screen, events and clock each build a bare
 * QtPlatform on the grid font. Those that need a main window or message boxes start the whole
 * GuiFixture and reach the platform through its program. runPlatformTests passes the class to
 * QTest::qExec, which runs the private slots in order and returns the result for the caller.
 */
#include "tests/gui/gui_fixture.h"
#include "ui/qt/fonts.h"
#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace qv::testing {

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void clipboardCarriesUnicodeText() {
        qt::QtPlatform platform(qt::gridFont());
        // The full-width letter, the CRLF line ends and a character outside the BMP, which takes
        // two UTF-16 units, must all come through unchanged.
        platform.SetClipboardText(u"品名\tＡ\r\n2\t\U0001F600\r\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("品名\tＡ\r\n2\t\U0001F600\r\n"));
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
        QCOMPARE(platform.ClipboardText(), u"x\ty");
        QGuiApplication::clipboard()->clear();
        QCOMPARE(platform.ClipboardText(), u"");
    }

    void textWidthIsMeasuredInTheGridFont() {
        qt::QtPlatform platform(qt::gridFont());
        const QFontMetrics metrics(qt::gridFont());
        QCOMPARE(platform.GridTextWidth(u"配管 50A"), metrics.horizontalAdvance(QStringLiteral("配管 50A")));
        // Full-width letters must measure wider than their ASCII counterparts, which a count of
        // characters would not show.
        QVERIFY(platform.GridTextWidth(u"ＡＢ") > platform.GridTextWidth(u"AB"));
        QCOMPARE(platform.GridTextWidth(u""), 0);
    }

    void screenAndSeparatorComeFromTheDesktop() {
        qt::QtPlatform platform(qt::gridFont());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(platform.PrimaryScreen().width, screen.width());
        QCOMPARE(platform.PrimaryScreen().height, screen.height());
        QCOMPARE(QString(QChar(platform.DecimalSeparator())), QLocale::system().decimalPoint());
    }

    void pendingEventsRunAtMostOncePerInterval() {
        qt::QtPlatform platform(qt::gridFont());
        int ran = 0;
        QTimer::singleShot(0, [&ran] { ++ran; });
        platform.ProcessMessages();
        QCOMPARE(ran, 1);
        // This timer is due at once, but the call below comes within kEventInterval of the last
        // one, so the event stays queued and ran keeps its 1. Only after the sleep, 5 ms longer
        // than the interval, does the third call deliver it.
        QTimer::singleShot(0, [&ran] { ++ran; });
        platform.ProcessMessages();
        QCOMPARE(ran, 1);
        QTest::qSleep(qt::QtPlatform::kEventInterval + 5);
        platform.ProcessMessages();
        QCOMPARE(ran, 2);
    }

    void tickCountAndSleepMeasureMilliseconds() {
        qt::QtPlatform platform(qt::gridFont());
        const std::uint32_t before = platform.TickCount();
        platform.Sleep(30);
        // Unsigned subtraction gives the right span even if the 32-bit count wraps between the two
        // readings.
        const std::uint32_t slept = platform.TickCount() - before;
        // One millisecond under the 30 asked for is allowed for rounding of whole ticks; the wide
        // upper limit leaves room for a busy machine.
        QVERIFY2(slept >= 29 && slept < 5000, qPrintable(QString::number(slept)));
    }

    void ownWindowMinimisesAndComesBack() {
        GuiFixture fx;
        fx.program.platform().MinimizeMainWindow();
        QVERIFY(fx.window().isMinimized());
        fx.program.platform().RestoreMainWindow();
        fx.program.platform().BringMainWindowToFront();
        QVERIFY(!fx.window().isMinimized());
        QVERIFY(fx.window().isVisible());
    }

    void messagesAndErrorsAreModalBoxesWithTheirText() {
        GuiFixture fx;
        const QStringList texts = acceptMessageBoxes([&] {
            fx.program.platform().ShowMessage(u"クリップボードを開けません");
            fx.program.platform().ReportError(u"Automation error");
        });
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("クリップボードを開けません"), QStringLiteral("Automation error")}));
    }

    void handlerExceptionsEndInTheErrorReport() {
        GuiFixture fx;
        const QStringList texts = acceptMessageBoxes([&] {
            // An exception derived from std::exception is reported with its what() text; the
            // thrown int has none and gives the fixed words "Unknown error". Neither leaves
            // dispatch, so the window is still up afterwards.
            fx.form().dispatch([] { throw std::runtime_error("boom"); });
            fx.form().dispatch([] { throw 42; });
        });
        QCOMPARE(texts, (QStringList{QStringLiteral("boom"), QStringLiteral("Unknown error")}));
        QVERIFY(fx.window().isVisible());
    }
};

int runPlatformTests(int argc, char** argv) {
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "platform_test.moc"
