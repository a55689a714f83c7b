#include "standin/app/host_arguments.h"
#include "standin/app/host_bus_link.h"
#include "standin/app/host_window.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    using namespace qv::standin;
    HostArguments args;
    try {
        args = parseHostArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const HostUsageError& e) {
        std::cerr << "error: " << e.what() << '\n' << kHostUsage;
        return 2;
    }
    HostWindow window;
    window.setScriptedPick(args.pickWindow);
    if (args.drawing) {
        // A drawing named on the command line that cannot be read is reported where the command was given.
        window.setPrompts(
            {nullptr, [](const QString& message) { std::cerr << "error: " << message.toStdString() << '\n'; }});
        const bool opened = window.openDrawing(QFile::decodeName(args.drawing->c_str()));
        window.setPrompts(messageBoxPrompts(&window));
        if (!opened)
            return 1;
    }
    window.show();
    if (args.screenshot) {
        // Lets the window lay itself out, and the view fit the drawing to its final size, before it is grabbed.
        QApplication::processEvents();
        if (!window.grab().save(QFile::decodeName(args.screenshot->c_str()))) {
            std::cerr << "error: " << *args.screenshot << ": the image cannot be written\n";
            return 1;
        }
        return 0;
    }
    // Without the bus the window still shows and edits drawings; only the tool cannot reach it.
    HostBusLink link(window, args.testControls ? HostBusLink::Controls::Served : HostBusLink::Controls::None);
    QString error;
    if (!link.start(QDBusConnection::sessionBus(), &error))
        std::cerr << "warning: the drawing is not served to the tool: " << error.toStdString() << '\n';
    return application.exec();
}
