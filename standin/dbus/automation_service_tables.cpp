// Table objects on the wire.
#include "host/dbus/automation_methods.h"
#include "host/host_error.h"
#include "standin/dbus/automation_service.h"
#include "standin/dbus/call_arguments.h"

namespace qv::standin::dbus {

using namespace host::dbus;
using Reply = MethodTable::Reply;

// Registers the table calls, each taking the table's entity id as argument 0 and any row, column
// or text after it. The handlers copy the small helper lambdas below, since methods_ keeps them
// long after this method has returned.
void AutomationService::addTableMethods() {
    HostReferences& refs = references_;
    // Capturing refs by reference binds to the member references_ itself, not to a local, so the
    // stored copies stay valid as long as the service does. The table is looked up anew for each
    // call and stays owned by references_.
    auto tableOf = [&refs](const QDBusMessage& call) -> host::Table& {
        return host::asTable(refs.entity(argument(call, 0).toLongLong()));
    };
    const auto number = [](const QDBusMessage& call, int index) { return argument(call, index).toInt(); };
    methods_.add(table::Rows,
                 [tableOf](const QDBusMessage& call) -> Reply { return QVariantList{tableOf(call).Rows()}; });
    methods_.add(table::Columns,
                 [tableOf](const QDBusMessage& call) -> Reply { return QVariantList{tableOf(call).Columns()}; });
    methods_.add(table::GetText, [tableOf, number](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(tableOf(call).GetText(number(call, 1), number(call, 2)))};
    });
    methods_.add(table::SetText, [tableOf, number](const QDBusMessage& call) -> Reply {
        tableOf(call).SetText(number(call, 1), number(call, 2), toUString(argument(call, 3).toString()));
        return QVariantList{};
    });
    // The limits start at zero so that the reply holds defined numbers even if the host leaves
    // them unset. They go out as minRow, maxRow, minCol, maxCol after the flag.
    methods_.add(table::IsMergedCell, [tableOf, number](const QDBusMessage& call) -> Reply {
        int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
        const bool merged =
            tableOf(call).IsMergedCell(number(call, 1), number(call, 2), minRow, maxRow, minCol, maxCol);
        return QVariantList{merged, minRow, maxRow, minCol, maxCol};
    });
    methods_.add(table::InsertionPoint, [tableOf](const QDBusMessage& call) -> Reply {
        return QVariantList{QVariant::fromValue(toWire(tableOf(call).InsertionPoint()))};
    });
    methods_.add(table::GetRowHeight, [tableOf, number](const QDBusMessage& call) -> Reply {
        return QVariantList{tableOf(call).GetRowHeight(number(call, 1))};
    });
    methods_.add(table::GetColumnWidth, [tableOf, number](const QDBusMessage& call) -> Reply {
        return QVariantList{tableOf(call).GetColumnWidth(number(call, 1))};
    });
    methods_.add(table::Read, [tableOf](const QDBusMessage& call) -> Reply {
        const host::TableReading reading = tableOf(call).readTable();
        QStringList texts;
        for (const UString& text : reading.texts)
            texts.append(toQString(text));
        // Ranges are flattened to four numbers each, in the order IsMergedCell uses: rows 1 to 2
        // over columns 0 to 3 become 1, 2, 0, 3, and two ranges make a list of eight.
        QList<int> merged;
        for (const host::CellRange& range : reading.merged)
            merged << range.minRow << range.maxRow << range.minCol << range.maxCol;
        // MethodTable checks only the arguments of a call, never a reply, against the declared
        // signature, so the order and types here must be kept in step with table::Read by hand.
        return QVariantList{
            reading.rows,
            reading.columns,
            texts,
            QVariant::fromValue(merged),
            QVariant::fromValue(toWire(reading.insertion)),
            QVariant::fromValue(QList<double>(reading.rowHeights.begin(), reading.rowHeights.end())),
            QVariant::fromValue(QList<double>(reading.columnWidths.begin(), reading.columnWidths.end()))};
    });
}

} // namespace qv::standin::dbus
