/*
 * Runs a Python script in a process of its own and turns its output, one JSON object per line,
 * into a list of entities in the order printed. The call blocks until the script has ended. It
 * shares no state between calls.
 */
#include "tests/end_to_end/drawing_listing.h"

#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace qv::testing {

QList<ListedEntity> listDrawing(const QString& path, const QString& layout) {
    QProcess reader;
    QStringList arguments{QStringLiteral(QV_LIST_ENTITIES), path};
    if (!layout.isEmpty())
        arguments.push_back(layout);
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    // A timeout after two minutes, a script that does not start, a crash and a non-zero exit code
    // all end in the same exception.
    if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        throw std::runtime_error("ezdxf could not read " + path.toStdString() + ": " +
                                 reader.readAllStandardError().toStdString());
    QList<ListedEntity> entities;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonObject object = QJsonDocument::fromJson(line).object();
        // The braces fix the order of evaluation from left to right: type and handle are taken out
        // first, so the copy of the object stored last holds just the remaining properties.
        ListedEntity entity{object.take(QStringLiteral("type")).toString(),
                            object.take(QStringLiteral("handle")).toString(), object};
        entities.push_back(entity);
    }
    return entities;
}

} // namespace qv::testing
