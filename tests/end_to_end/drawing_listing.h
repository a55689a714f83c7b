#pragma once
// A drawing's model space as an independent reader (ezdxf) sees it.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace qv::testing {

struct ListedEntity {
    QString type;
    QString handle;
    // Texts only; empty otherwise.
    QJsonObject text;
};

// Throws std::runtime_error with the reader's complaint when it cannot read the file.
QList<ListedEntity> listDrawing(const QString& path);

} // namespace qv::testing
