// One round of the tool against the stand-in host serving the bundled sample drawing, without a person: acquire
// the parts list, change one cell, empty one and fill an empty one, update, then leave pictures of both windows
// and the drawing saved by the host in the output folder. The host must already serve the bus, with a pick
// window around the parts list and its test controls (scripts/run.sh starts it so).
//   Qorvex_Vantoro_Round OUTPUT_FOLDER
#include "host/host_error.h"
#include "scripted/tool_driver.h"
#include "standin/app/host_control_client.h"
#include "ui/qt/desktop_host.h"
#include "ui/qt/fonts.h"
#include "ui/qt/settings_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <iostream>
#include <stdexcept>

namespace {

using qv::scripted::ToolDriver;

struct CellEdit {
    int col;
    int row;
    QString before;
    QString after;
};

// In the sample's parts list: a name changed, a material emptied, a name given to the blank last row.
const CellEdit kEdits[] = {
    {2, 4, QStringLiteral("平ワッシャー"), QStringLiteral("平座金")},
    {3, 5, QStringLiteral("A5052"), QString()},
    {2, 6, QString(), QStringLiteral("スペーサー")},
};

void press(ToolDriver& tool, const char* button) {
    const QStringList messages = tool.press(button);
    if (!messages.isEmpty())
        throw std::runtime_error("the tool reported: " + messages.join(u'\n').toStdString());
}

// Prints the log lines from the given one on, marked with the command that wrote them.
void printLog(ToolDriver& tool, const QString& command, qsizetype from = 0) {
    const QStringList log = tool.log();
    for (const QString& line : log.mid(from))
        std::cout << command.toStdString() << ": " << line.toStdString() << '\n';
}

QString cell(ToolDriver& tool, int col, int row) {
    return QString::fromStdU16String(tool.form().StringGrid1.cell(col, row));
}

void runRound(ToolDriver& tool, const QDir& folder) {
    press(tool, "Button1");
    printLog(tool, QStringLiteral("取得"));
    for (const CellEdit& edit : kEdits) {
        if (cell(tool, edit.col, edit.row) != edit.before)
            throw std::runtime_error("the acquired table is not the sample's parts list (cell " +
                                     std::to_string(edit.col) + ", " + std::to_string(edit.row) + ")");
    }
    for (const CellEdit& edit : kEdits) {
        if (edit.after.isEmpty())
            tool.clear(edit.col, edit.row);
        else
            tool.typeInto(edit.col, edit.row, edit.after);
    }
    const qsizetype acquisitionLines = tool.log().size();
    press(tool, "Button2");
    printLog(tool, QStringLiteral("更新"), acquisitionLines);

    const qv::standin::HostControlClient host;
    const QString toolPicture = folder.filePath(QStringLiteral("main_window.png"));
    if (!tool.window().grab().save(toolPicture))
        throw std::runtime_error(toolPicture.toStdString() + ": the image cannot be written");
    host.screenshot(folder.filePath(QStringLiteral("host_window.png")));
    host.saveAs(folder.filePath(QStringLiteral("parts_list_edited.dxf")));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvex_Vantoro"));
    if (argc != 2) {
        std::cerr << "usage: Qorvex_Vantoro_Round OUTPUT_FOLDER\n";
        return 2;
    }
    qv::qt::installFontSubstitutes();
    const QDir folder(QFile::decodeName(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::cerr << "error: " << argv[1] << ": the folder cannot be made\n";
        return 1;
    }
    const auto settings = qv::qt::openSettingsFile(folder.filePath(QStringLiteral("Qorvex_Vantoro.ini")));
    try {
        ToolDriver tool(*settings);
        runRound(tool, folder);
    } catch (const qv::host::HostError& e) {
        std::cerr << "error: the host: " << QString::fromStdU16String(e.message()).toStdString() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    std::cout << "saved in " << folder.absolutePath().toStdString()
              << ": main_window.png, host_window.png, parts_list_edited.dxf\n";
    return 0;
}
