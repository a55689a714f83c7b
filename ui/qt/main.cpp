/*
 * Starts the Qt application, builds the windows over the settings file and the desktop host, and
 * returns the event loop's exit code.
 */
#include "ui/qt/desktop_host.h"
#include "ui/qt/fonts.h"
#include "ui/qt/program_windows.h"
#include "ui/qt/settings_file.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvex_Vantoro"));
    qv::qt::installFontSubstitutes();

    const auto settings = qv::qt::openSettingsFile(qv::qt::settingsPathFor(QApplication::applicationFilePath()));
    const qv::qt::DesktopHost host = qv::qt::connectDesktopHost();
    // Declared after settings and host, so it is destroyed before them.
    qv::qt::ProgramWindows windows(*settings, *host.server, *host.windows, qv::qt::desktopWidthMapping());
    windows.show();
    return QApplication::exec();
}
