// The automation object model on the wire: one path per interface, the object's handle first in every call.
#include "standin/dbus/automation_service.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"
#include "standin/dbus/call_arguments.h"

namespace qv::standin::dbus {

using namespace host::dbus;
using Reply = MethodTable::Reply;

namespace {

QVariantList none() {
    return {};
}

QVariantList entityReply(HostReferences::EntityHandle handle) {
    return {qlonglong(handle.id), handle.views};
}

QVariantList pointReply(const Point& point) {
    return {QVariant::fromValue(toWire(point))};
}

host::ObjectId idOf(const QDBusMessage& call) {
    return argument(call, 0).toLongLong();
}

host::Line& asLine(host::Entity& entity) {
    host::Line* line = entity.queryLine();
    if (!line)
        throw host::HostError(u"The object is not a line.");
    return *line;
}

host::LWPolyline& asPolyline(host::Entity& entity) {
    host::LWPolyline* polyline = entity.queryPolyline();
    if (!polyline)
        throw host::HostError(u"The object is not a lightweight polyline.");
    return *polyline;
}

} // namespace

void AutomationService::addObjectModel() {
    HostReferences& refs = references_;
    methods_.add(kApplication, "ActiveDocument", "", "", [&refs](const QDBusMessage&) -> Reply {
        refs.attachActiveDocument();
        return none();
    });
    methods_.add(kApplication, "HWND", "", "t",
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{qulonglong(refs.application().HWND())}; });

    methods_.add(kDocument, "FullName", "", "s",
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{toQString(refs.document().FullName())}; });
    methods_.add(kDocument, "SelectionSets", "", "", [&refs](const QDBusMessage&) -> Reply {
        refs.attachSelectionSets();
        return none();
    });
    methods_.add(kDocument, "ObjectIdToObject", "x", "xi", [&refs](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(refs.document().ObjectIdToObject(idOf(call))));
    });
    methods_.add(kDocument, "Regen", "i", "", [&refs](const QDBusMessage& call) -> Reply {
        refs.document().Regen(argument(call, 0).toInt());
        return none();
    });

    methods_.add(kSelectionSets, "Count", "", "i",
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{refs.selectionSets().Count()}; });
    methods_.add(kSelectionSets, "Item", "i", "s", [&refs](const QDBusMessage& call) -> Reply {
        return QVariantList{refs.hold(refs.selectionSets().Item(argument(call, 0).toInt()))};
    });
    methods_.add(kSelectionSets, "Add", "s", "s", [&refs](const QDBusMessage& call) -> Reply {
        return QVariantList{refs.hold(refs.selectionSets().Add(toUString(argument(call, 0).toString())))};
    });
}

void AutomationService::addSelectionSetMethods() {
    HostReferences& refs = references_;
    auto set = [&refs](const QDBusMessage& call) { return refs.selectionSet(argument(call, 0).toString()); };
    methods_.add(kSelectionSet, "Name", "s", "s",
                 [set](const QDBusMessage& call) -> Reply { return QVariantList{toQString(set(call)->Name())}; });
    methods_.add(kSelectionSet, "Clear", "s", "", [set](const QDBusMessage& call) -> Reply {
        set(call)->Clear();
        return none();
    });
    methods_.add(kSelectionSet, "Delete", "s", "", [&refs, set](const QDBusMessage& call) -> Reply {
        set(call)->Delete();
        refs.release(argument(call, 0).toString());
        return none();
    });
    methods_.add(kSelectionSet, "SelectOnScreen", "sanas", "", [this](const QDBusMessage& call) -> Reply {
        startPick(call);
        return std::nullopt;
    });
    methods_.add(kSelectionSet, "Count", "s", "i",
                 [set](const QDBusMessage& call) -> Reply { return QVariantList{set(call)->Count()}; });
    methods_.add(kSelectionSet, "Item", "si", "xi", [&refs, set](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(set(call)->Item(argument(call, 1).toInt())));
    });
}

void AutomationService::addEntityMethods() {
    HostReferences& refs = references_;
    auto entity = [&refs](const QDBusMessage& call) -> host::Entity& { return refs.entity(idOf(call)); };
    auto text = [entity](const QDBusMessage& call) -> host::Text& { return host::asText(entity(call)); };

    methods_.add(kEntity, "EntityName", "x", "s", [entity](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(entity(call).EntityName())};
    });
    methods_.add(kEntity, "ObjectID", "x", "x", [entity](const QDBusMessage& call) -> Reply {
        return QVariantList{qlonglong(entity(call).ObjectID())};
    });
    methods_.add(kEntity, "Copy", "x", "xi", [&refs, entity](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(entity(call).Copy()));
    });
    methods_.add(kEntity, "Delete", "x", "", [&refs, entity](const QDBusMessage& call) -> Reply {
        entity(call).Delete();
        refs.release(idOf(call));
        return none();
    });
    methods_.add(kEntity, "Update", "x", "", [entity](const QDBusMessage& call) -> Reply {
        entity(call).Update();
        return none();
    });

    methods_.add(kLine, "StartPoint", "x", "ad",
                 [entity](const QDBusMessage& call) -> Reply { return pointReply(asLine(entity(call)).StartPoint()); });
    methods_.add(kLine, "EndPoint", "x", "ad",
                 [entity](const QDBusMessage& call) -> Reply { return pointReply(asLine(entity(call)).EndPoint()); });

    methods_.add(kPolyline, "Coordinates", "x", "ad", [entity](const QDBusMessage& call) -> Reply {
        const std::vector<double> coordinates = asPolyline(entity(call)).Coordinates();
        return QVariantList{QVariant::fromValue(QList<double>(coordinates.begin(), coordinates.end()))};
    });
    methods_.add(kPolyline, "Closed", "x", "b", [entity](const QDBusMessage& call) -> Reply {
        return QVariantList{asPolyline(entity(call)).Closed()};
    });

    methods_.add(kText, "TextString", "x", "s", [text](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(text(call).TextString())};
    });
    methods_.add(kText, "SetTextString", "xs", "", [text](const QDBusMessage& call) -> Reply {
        text(call).setTextString(toUString(argument(call, 1).toString()));
        return none();
    });
    methods_.add(kText, "Alignment", "x", "i",
                 [text](const QDBusMessage& call) -> Reply { return QVariantList{text(call).Alignment()}; });
    methods_.add(kText, "InsertionPoint", "x", "ad",
                 [text](const QDBusMessage& call) -> Reply { return pointReply(text(call).InsertionPoint()); });
    methods_.add(kText, "SetInsertionPoint", "xad", "", [text](const QDBusMessage& call) -> Reply {
        text(call).setInsertionPoint(pointArgument(call, 1));
        return none();
    });
    methods_.add(kText, "TextAlignmentPoint", "x", "ad",
                 [text](const QDBusMessage& call) -> Reply { return pointReply(text(call).TextAlignmentPoint()); });
    methods_.add(kText, "SetTextAlignmentPoint", "xad", "", [text](const QDBusMessage& call) -> Reply {
        text(call).setTextAlignmentPoint(pointArgument(call, 1));
        return none();
    });
}

} // namespace qv::standin::dbus
