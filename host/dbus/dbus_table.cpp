// The table view of an entity over the bus.
#include "host/dbus/automation_methods.h"
#include "host/dbus/dbus_entity.h"
#include "host/host_error.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace qv::host::dbus {

// Puts the entity's id before the method's own arguments, so GetText(2, 3) sends the id, 2 and 3.
// The other methods of the table go through here and pass only what follows the id.
QVariantList DBusTable::call(const Method& method, const QVariantList& more) const {
    return link_->call(method, QVariantList{qlonglong(id_)} + more);
}

int DBusTable::Rows() {
    return call(table::Rows).at(0).toInt();
}

int DBusTable::Columns() {
    return call(table::Columns).at(0).toInt();
}

UString DBusTable::GetText(int row, int col) {
    return toUString(call(table::GetText, {row, col}).at(0).toString());
}

void DBusTable::SetText(int row, int col, const UString& text) {
    call(table::SetText, {row, col, toQString(text)});
}

bool DBusTable::IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) {
    // The reply holds the flag first, then the range as minimum and maximum row, minimum and
    // maximum column. The four outputs are overwritten even when the answer is false.
    const QVariantList reply = call(table::IsMergedCell, {row, col});
    minRow = reply.at(1).toInt();
    maxRow = reply.at(2).toInt();
    minCol = reply.at(3).toInt();
    maxCol = reply.at(4).toInt();
    return reply.at(0).toBool();
}

Point DBusTable::InsertionPoint() {
    // A list of doubles arrives as a bus argument that a plain QVariant conversion does not
    // unpack, hence qdbus_cast.
    const auto point = pointFromWire(qdbus_cast<QList<double>>(call(table::InsertionPoint).at(0)));
    if (!point)
        throw HostError(u"The host gave a point without three coordinates.");
    return *point;
}

double DBusTable::GetRowHeight(int row) {
    return call(table::GetRowHeight, {row}).at(0).toDouble();
}

double DBusTable::GetColumnWidth(int col) {
    return call(table::GetColumnWidth, {col}).at(0).toDouble();
}

// One round trip for the whole table, checked as the host's own reply would be: a table that does not add up is
// an error, not cells in the wrong places.
TableReading DBusTable::readTable() {
    // Seven values in fixed order: rows, columns, cell texts, merged ranges, insertion point, row
    // heights, column widths.
    const QVariantList reply = call(table::Read);
    TableReading reading;
    reading.rows = reply.at(0).toInt();
    reading.columns = reply.at(1).toInt();
    for (const QString& text : qdbus_cast<QStringList>(reply.at(2)))
        reading.texts.push_back(toUString(text));
    const QList<int> merged = qdbus_cast<QList<int>>(reply.at(3));
    // Each merged range is four integers in a row. The bound stops before an incomplete group: six
    // integers give one range here, and the remainder check below then rejects the reply.
    for (qsizetype i = 0; i + 3 < merged.size(); i += 4)
        reading.merged.push_back({merged[i], merged[i + 1], merged[i + 2], merged[i + 3]});
    const auto point = pointFromWire(qdbus_cast<QList<double>>(reply.at(4)));
    const QList<double> heights = qdbus_cast<QList<double>>(reply.at(5));
    const QList<double> widths = qdbus_cast<QList<double>>(reply.at(6));
    reading.rowHeights.assign(heights.begin(), heights.end());
    reading.columnWidths.assign(widths.begin(), widths.end());
    // Negative counts become 0 before the conversion, since -1 as a size_t would be a huge number.
    // Both factors are widened first, so the product is not computed in int. A table of 3 rows and
    // 4 columns must bring 12 texts, 3 heights and 4 widths.
    const auto cells =
        static_cast<std::size_t>(std::max(reading.rows, 0)) * static_cast<std::size_t>(std::max(reading.columns, 0));
    if (!point || merged.size() % 4 != 0 || reading.texts.size() != cells ||
        reading.rowHeights.size() != static_cast<std::size_t>(std::max(reading.rows, 0)) ||
        reading.columnWidths.size() != static_cast<std::size_t>(std::max(reading.columns, 0)))
        throw HostError(u"The host gave a table whose parts do not agree.");
    // The limits of a range are inclusive: with 3 rows, a maxRow of 2 passes and 3 throws. A range
    // of a single cell, with equal minimum and maximum, is accepted.
    for (const CellRange& range : reading.merged)
        if (range.minRow < 0 || range.minCol < 0 || range.maxRow >= reading.rows || range.maxCol >= reading.columns ||
            range.minRow > range.maxRow || range.minCol > range.maxCol)
            throw HostError(u"The host gave a merged range outside its table.");
    // The point may be read only now, after the check above has ruled out an empty one.
    reading.insertion = *point;
    return reading;
}

} // namespace qv::host::dbus
