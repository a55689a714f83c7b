#pragma once
// A drawing's model space, or one of its layouts, as an independent reader (ezdxf) sees it.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace qv::testing {

struct ListedEntity {
    QString type;
    QString handle;
    // Texts only (a block reference: its attributes); empty otherwise.
    QJsonObject text;
};

// Throws std::runtime_error with the reader's complaint when it cannot read the file.
QList<ListedEntity> listDrawing(const QString& path, const QString& layout = {});

} // namespace qv::testing
