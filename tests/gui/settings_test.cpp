/*
 * Checks where the settings file lies, what is written to it and what happens when it cannot be
 * written. The round trip runs the window twice on one file in a temporary directory: the first
 * run changes controls and closes, the second must start with the values saved. The file is
 * compared byte for byte in between, so key order and line ends are part of what is tested.
 */
#include "tests/gui/gui_fixture.h"
#include "ui/qt/settings_file.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace qv::testing {

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this first and then runs pathBesideTheExecutable once for each row. A name
    // without an extension gets .ini added; otherwise only the part after the last dot is
    // replaced, so tool.v2.exe becomes tool.v2.ini and the dot in the directory /a.b is left
    // alone.
    void pathBesideTheExecutable_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("settings");
        QTest::newRow("no extension") << "/opt/q/Qorvex_Vantoro"
                                      << "/opt/q/Qorvex_Vantoro.ini";
        QTest::newRow("windows") << "C:/Tools/Qorvex_Vantoro.exe"
                                 << "C:/Tools/Qorvex_Vantoro.ini";
        QTest::newRow("last extension only") << "/a.b/tool.v2.exe"
                                             << "/a.b/tool.v2.ini";
    }
    void pathBesideTheExecutable() {
        QFETCH(QString, executable);
        QFETCH(QString, settings);
        QCOMPARE(qt::settingsPathFor(executable), settings);
    }

    void writtenAtCloseAndReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Qorvex_Vantoro.ini"));
        {
            // The fixture works on a reference to these settings, so they are declared first and
            // destroyed last. The block ends both before the file is read and opened again.
            const auto settings = qt::openSettingsFile(path);
            GuiFixture fx(*settings);
            auto& tolerance = fx.child<QLineEdit>("Edit1");
            tolerance.selectAll();
            // The text is not a number on purpose: the field is saved and restored as typed.
            QTest::keyClicks(&tolerance, "abc");
            // The click lands near the left edge, on the box itself.
            QTest::mouseClick(&fx.child<QCheckBox>("CheckBox4"), Qt::LeftButton, {}, QPoint(5, 8));
            QTest::mouseClick(&fx.child<QCheckBox>("CheckBox3"), Qt::LeftButton, {}, QPoint(5, 8));
            fx.window().move(30, 40);
            QVERIFY(fx.window().close());
        }
        QFile file(path);
        // Opened without QIODevice::Text, so the CRLF line ends reach the comparison untranslated
        // on every system.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("[AcadVNT]\r\nLeft=30\r\nTop=40\r\nchk2=0\r\nchk3=1\r\nchk4=1\r\nedt1=abc\r\nWidth=651\r\n"
                            "Height=388\r\nMaximized=0\r\n"));

        const auto settings = qt::openSettingsFile(path);
        GuiFixture fx(*settings);
        QCOMPARE(fx.window().pos(), QPoint(30, 40));
        QCOMPARE(fx.child<QLineEdit>("Edit1").text(), QStringLiteral("abc"));
        QVERIFY(!fx.child<QCheckBox>("CheckBox2").isChecked());
        QVERIFY(fx.child<QCheckBox>("CheckBox3").isChecked());
        QVERIFY(fx.child<QCheckBox>("CheckBox4").isChecked());
    }

    void unwritableFileIsReportedAndTheWindowStillCloses() {
        QTemporaryDir dir;
        // The directory "missing" is never created, so the file cannot be written there.
        const QString path = dir.filePath(QStringLiteral("missing/Qorvex_Vantoro.ini"));
        const auto settings = qt::openSettingsFile(path);
        GuiFixture fx(*settings);
        bool closed = false;
        const QStringList messages = acceptMessageBoxes([&] { closed = fx.window().close(); });
        // A failed QCOMPARE leaves the test function, so the checks on the counts here and below
        // also guard the indexing that follows them.
        QCOMPARE(messages.size(), 1);
        // The tool's words, the file, and the system's reason on a line of its own.
        const QStringList lines = messages[0].split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString::fromUtf16(SettingsNotSaved::kMessage));
        QCOMPARE(lines[1], QDir::toNativeSeparators(path));
        QVERIFY2(!lines[2].isEmpty(), qPrintable(messages[0]));
        QVERIFY(closed);
        QVERIFY(!fx.window().isVisible());
    }
};

int runSettingsFileTests(int argc, char** argv) {
    SettingsFileTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace qv::testing

#include "settings_test.moc"
