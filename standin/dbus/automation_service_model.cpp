// The automation object model on the wire: one path per interface, the object's handle first in every call.
#include "standin/dbus/automation_service.h"

#include "host/dbus/automation_methods.h"
#include "host/dbus/member_columns.h"
#include "host/host_error.h"
#include "standin/dbus/call_arguments.h"

#include <QThread>

namespace qv::standin::dbus {

using namespace host::dbus;
using Reply = MethodTable::Reply;

namespace {

// An empty list is still a reply, one that carries no values. It differs from std::nullopt, with
// which the SelectOnScreen handler leaves the call unanswered for now.
QVariantList none() {
    return {};
}

// The three values by which a held entity reaches the caller, in this order. The id is what the
// caller sends back as argument 0 of later calls on that entity, where idOf reads it.
QVariantList entityReply(const HostReferences::EntityHandle& handle) {
    return {qlonglong(handle.id), handle.views, toQString(handle.className)};
}

QVariantList pointReply(const Point& point) {
    return {QVariant::fromValue(toWire(point))};
}

// Reads the handle as 64 bits, matching the qlonglong that entityReply sends. An argument that is
// no number becomes 0 rather than an error, and the lookup that follows has to deal with it.
host::ObjectId idOf(const QDBusMessage& call) {
    return argument(call, 0).toLongLong();
}

// A reply of many members stops growing past this, so that a selection of long polylines still travels in
// messages the bus takes without fuss; the caller asks again from where it ends.
constexpr qsizetype kMemberReplyBudget = 4 << 20;

// The kinds named by the caller's tags that this host reads at once; the others reach the caller as their class.
std::vector<host::MemberKind> takenKinds(const QList<int>& tags) {
    // The tags are the caller's numbers and may name kinds unknown here. Such a value survives the
    // cast, matches none of the three comparisons and is dropped. Order and repeats are kept, and
    // an empty list gives an empty result.
    std::vector<host::MemberKind> taken;
    for (int tag : tags) {
        const auto kind = static_cast<host::MemberKind>(tag);
        if (kind == host::MemberKind::Line || kind == host::MemberKind::Polyline || kind == host::MemberKind::Text)
            taken.push_back(kind);
    }
    return taken;
}

// Members read one after another in process, as the caller would read them one call each; the first one that
// fails ends the reply with the host's message, where a call of its own would have failed.
QVariantList readMembers(host::SelectionSet& set, int first, int count, const std::vector<host::MemberKind>& taken) {
    // Only the shape of the range is checked here: first = 0 with count = 0 is refused. A range
    // that runs past the end of the set is not cut short; the member that cannot be read ends the
    // loop instead.
    if (first < 0 || count < 1)
        throw host::HostError(u"The range of members to read is empty.");
    MemberColumns columns;
    // The sum is taken in 64 bits because it can pass the range of int: first = 2147483640 and
    // count = 100 end at 2147483740. The budget of 4194304 bytes is tested before each read, not
    // after, so a fresh reply takes at least one member however large, and the last one taken may
    // carry it over the budget.
    for (qint64 k = first; k < qint64(first) + count && columns.bytes() < kMemberReplyBudget; ++k) {
        try {
            columns.append(host::readMember(set, static_cast<int>(k), taken));
        } catch (const host::HostError& error) {
            // The failure takes the place of the member that caused it, and the members read
            // before it are still delivered. Throwing instead would lose them all. If the first
            // member fails, the reply holds just that failure.
            columns.append(host::UnreadMember{error.message()});
            break;
        } catch (const std::exception& error) {
            columns.append(host::UnreadMember{toUString(QString::fromUtf8(error.what()))});
            break;
        }
    }
    return columns.reply();
}

// Turns the null that queryLine gives for another kind of entity into a HostError, so that the
// line handlers can call straight through the reference without a test of their own.
host::Line& asLine(host::Entity& entity) {
    host::Line* line = entity.queryLine();
    if (!line)
        throw host::HostError(u"The object is not a line.");
    return *line;
}

// The counterpart of asLine for the polyline handlers: a null from queryPolyline becomes a
// HostError before any member is called.
host::LWPolyline& asPolyline(host::Entity& entity) {
    host::LWPolyline* polyline = entity.queryPolyline();
    if (!polyline)
        throw host::HostError(u"The object is not a lightweight polyline.");
    return *polyline;
}

} // namespace

// Adds the handlers for the application, its document and the collection of selection sets. They
// run long after this method has returned, but what they capture is references_, a member of the
// service, and not the local name refs, so the capture stays valid as long as the service does.
void AutomationService::addObjectModel() {
    HostReferences& refs = references_;
    // The reply carries no handle for the document. It is attached on this side, and the document
    // handlers below reach it through refs.document().
    methods_.add(application::ActiveDocument, [&refs](const QDBusMessage&) -> Reply {
        refs.attachActiveDocument();
        return none();
    });
    methods_.add(application::HWND,
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{qulonglong(refs.application().HWND())}; });

    methods_.add(document::FullName,
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{toQString(refs.document().FullName())}; });
    methods_.add(document::Opening, [&refs](const QDBusMessage&) -> Reply {
        // The local owns the opening while token points into it, and the text is copied out before
        // it goes. The cast gives null both for an empty opening and for one of another type, so
        // the one test below covers both.
        const auto opening = refs.document().Opening();
        const auto* token = dynamic_cast<const host::OpeningToken*>(opening.get());
        if (!token)
            throw host::HostError(u"The document's opening has no token to send.");
        return QVariantList{toQString(token->token())};
    });
    methods_.add(document::SelectionSets, [&refs](const QDBusMessage&) -> Reply {
        refs.attachSelectionSets();
        return none();
    });
    // The object found is put into references_ first, since the reply is made from the handle that
    // hold returns. Calls on the entity itself then go to the entity handlers with that id.
    methods_.add(document::ObjectIdToObject, [&refs](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(refs.document().ObjectIdToObject(idOf(call))));
    });
    methods_.add(document::Regen, [&refs](const QDBusMessage& call) -> Reply {
        refs.document().Regen(argument(call, 0).toInt());
        return none();
    });
    // The start and end marks are two independent calls and no count of them is kept here, so the
    // caller has to send the matching EndUndoMark itself.
    methods_.add(document::StartUndoMark, [&refs](const QDBusMessage&) -> Reply {
        refs.document().StartUndoMark();
        return none();
    });
    methods_.add(document::EndUndoMark, [&refs](const QDBusMessage&) -> Reply {
        refs.document().EndUndoMark();
        return none();
    });

    methods_.add(selection_sets::Count,
                 [&refs](const QDBusMessage&) -> Reply { return QVariantList{refs.selectionSets().Count()}; });
    // The reply is the key under which the set is now held. The caller passes it as argument 0 of
    // the selection set calls, where setOf looks it up as a string.
    methods_.add(selection_sets::Item, [&refs](const QDBusMessage& call) -> Reply {
        return QVariantList{refs.hold(refs.selectionSets().Item(argument(call, 0).toInt()))};
    });
    methods_.add(selection_sets::Add, [&refs](const QDBusMessage& call) -> Reply {
        return QVariantList{refs.hold(refs.selectionSets().Add(toUString(argument(call, 0).toString())))};
    });
}

// Adds the handlers for a single selection set. Each one looks its set up again from the key in
// argument 0 through setOf. That lambda is a local, so the handlers capture it by value; a
// reference to it would dangle once this method returns.
void AutomationService::addSelectionSetMethods() {
    HostReferences& refs = references_;
    auto setOf = [&refs](const QDBusMessage& call) { return refs.selectionSet(argument(call, 0).toString()); };
    methods_.add(selection_set::Name,
                 [setOf](const QDBusMessage& call) -> Reply { return QVariantList{toQString(setOf(call)->Name())}; });
    methods_.add(selection_set::Clear, [setOf](const QDBusMessage& call) -> Reply {
        setOf(call)->Clear();
        return none();
    });
    // The set is deleted in the host before its key is released. If Delete throws, the key is kept
    // and the caller can still use the set.
    methods_.add(selection_set::Delete, [&refs, setOf](const QDBusMessage& call) -> Reply {
        setOf(call)->Delete();
        refs.release(argument(call, 0).toString());
        return none();
    });
    // No value means no reply yet. startPick keeps the message, and runQueuedPick answers it when
    // the pick is over. If startPick throws, as it does while another pick is in progress, the
    // return is not reached and nothing has been queued.
    methods_.add(selection_set::SelectOnScreen, [this](const QDBusMessage& call) -> Reply {
        startPick(call);
        return std::nullopt;
    });
    methods_.add(selection_set::Count,
                 [setOf](const QDBusMessage& call) -> Reply { return QVariantList{setOf(call)->Count()}; });
    // The index is argument 1 because argument 0 is the key of the set. The member is held under
    // an id of its own and answered like any other entity.
    methods_.add(selection_set::Item, [&refs, setOf](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(setOf(call)->Item(argument(call, 1).toInt())));
    });
    methods_.add(selection_set::ReadMembers, [this, setOf](const QDBusMessage& call) -> Reply {
        // The arguments are the key of the set, the first index, the count and the tags of the
        // kinds to read. The pointer that setOf returns is a temporary that lives to the end of
        // this statement, so it holds the set throughout the reading.
        const QVariantList reply = readMembers(*setOf(call), argument(call, 1).toInt(), argument(call, 2).toInt(),
                                               takenKinds(listArgument<QList<int>>(call, 3)));
        // A host slowed down to stand for one busy with a large drawing is slow for each member it reads, as it
        // is for each call of its own: the reading keeps running as long as one member a call would.
        const qsizetype members = qdbus_cast<QList<int>>(reply.at(0)).size();
        // The call itself stands for one member, hence members - 1: a delay of 20 ms and 5 members
        // give a sleep of 80 ms, and a single member adds none. The sleep blocks the thread that
        // handles the call, so its other work waits as well.
        if (methods_.replyDelay().count() > 0 && members > 1)
            QThread::msleep(static_cast<unsigned long>(methods_.replyDelay().count() * (members - 1)));
        return reply;
    });
}

// Adds the handlers for entities in general, then those for lines, polylines and single texts, and
// has three further methods add the rest. The lookups build on each other: entityOf finds the
// entity by its id, and asLine, asPolyline or textOf narrows it to the kind the call is about.
void AutomationService::addEntityMethods() {
    HostReferences& refs = references_;
    // The return type has to be spelled out. Without it the lambda would return by value, and the
    // handlers would not work on the entity that is held.
    auto entityOf = [&refs](const QDBusMessage& call) -> host::Entity& { return refs.entity(idOf(call)); };
    auto textOf = [entityOf](const QDBusMessage& call) -> host::Text& { return host::asText(entityOf(call)); };

    // The copy is an entity of its own: it gets its own handle, and the id of the original goes on
    // naming the original.
    methods_.add(entity::Copy, [&refs, entityOf](const QDBusMessage& call) -> Reply {
        return entityReply(refs.hold(entityOf(call).Copy()));
    });
    // The same order as for a selection set: the id is given up only after the host has deleted
    // the entity, so a failed Delete leaves it usable.
    methods_.add(entity::Delete, [&refs, entityOf](const QDBusMessage& call) -> Reply {
        entityOf(call).Delete();
        refs.release(idOf(call));
        return none();
    });
    methods_.add(entity::Update, [entityOf](const QDBusMessage& call) -> Reply {
        entityOf(call).Update();
        return none();
    });

    methods_.add(line::StartPoint, [entityOf](const QDBusMessage& call) -> Reply {
        return pointReply(asLine(entityOf(call)).StartPoint());
    });
    methods_.add(line::EndPoint, [entityOf](const QDBusMessage& call) -> Reply {
        return pointReply(asLine(entityOf(call)).EndPoint());
    });

    // Answers in one call what StartPoint and EndPoint answer in two. The order, start and then
    // end, is all that tells the two points apart.
    methods_.add(line::Read, [entityOf](const QDBusMessage& call) -> Reply {
        const host::LineReading reading = asLine(entityOf(call)).readLine();
        return QVariantList{QVariant::fromValue(toWire(reading.start)), QVariant::fromValue(toWire(reading.end))};
    });

    methods_.add(polyline::Coordinates, [entityOf](const QDBusMessage& call) -> Reply {
        const std::vector<double> coordinates = asPolyline(entityOf(call)).Coordinates();
        // The host gives a std::vector, which Qt's D-Bus types do not cover, so the numbers are
        // copied into a QList<double>, which travels as an array of doubles.
        return QVariantList{QVariant::fromValue(QList<double>(coordinates.begin(), coordinates.end()))};
    });
    methods_.add(polyline::Closed, [entityOf](const QDBusMessage& call) -> Reply {
        return QVariantList{asPolyline(entityOf(call)).Closed()};
    });

    methods_.add(polyline::Read, [entityOf](const QDBusMessage& call) -> Reply {
        const host::PolylineReading reading = asPolyline(entityOf(call)).readPolyline();
        return QVariantList{QVariant::fromValue(QList<double>(reading.coordinates.begin(), reading.coordinates.end())),
                            reading.closed};
    });

    methods_.add(text::TextString, [textOf](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(textOf(call).TextString())};
    });
    // Argument 0 is the entity, so the new value is argument 1 here and in the other setters.
    methods_.add(text::SetTextString, [textOf](const QDBusMessage& call) -> Reply {
        textOf(call).setTextString(toUString(argument(call, 1).toString()));
        return none();
    });
    methods_.add(text::Alignment,
                 [textOf](const QDBusMessage& call) -> Reply { return QVariantList{textOf(call).Alignment()}; });
    methods_.add(text::InsertionPoint,
                 [textOf](const QDBusMessage& call) -> Reply { return pointReply(textOf(call).InsertionPoint()); });
    methods_.add(text::SetInsertionPoint, [textOf](const QDBusMessage& call) -> Reply {
        textOf(call).setInsertionPoint(pointArgument(call, 1));
        return none();
    });
    methods_.add(text::TextAlignmentPoint,
                 [textOf](const QDBusMessage& call) -> Reply { return pointReply(textOf(call).TextAlignmentPoint()); });
    methods_.add(text::SetTextAlignmentPoint, [textOf](const QDBusMessage& call) -> Reply {
        textOf(call).setTextAlignmentPoint(pointArgument(call, 1));
        return none();
    });
    methods_.add(text::GetBoundingBox, [textOf](const QDBusMessage& call) -> Reply {
        // The host fills both points through references. They start at zero so that they hold
        // defined values before the call, and the low corner is sent first.
        Point low{}, high{};
        textOf(call).GetBoundingBox(low, high);
        return QVariantList{QVariant::fromValue(toWire(low)), QVariant::fromValue(toWire(high))};
    });
    // Alignment, text and anchor, in this order. There is a single anchor here, where
    // InsertionPoint and TextAlignmentPoint are two separate calls; readText settles which point
    // it is.
    methods_.add(text::Read, [textOf](const QDBusMessage& call) -> Reply {
        const host::TextReading reading = textOf(call).readText();
        return QVariantList{reading.alignment, toQString(reading.textString),
                            QVariant::fromValue(toWire(reading.anchor))};
    });
    addMTextMethods();
    addBlockMethods();
    addTableMethods();
}

// The counterpart of the text handlers for multiline text, with asMText doing the narrowing. The
// ids are the same as for other entities, so it is the path of the call, not the id, that says
// which kind is expected.
void AutomationService::addMTextMethods() {
    HostReferences& refs = references_;
    auto mtextOf = [&refs](const QDBusMessage& call) -> host::MText& { return host::asMText(refs.entity(idOf(call))); };
    methods_.add(mtext::TextString, [mtextOf](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(mtextOf(call).TextString())};
    });
    methods_.add(mtext::SetTextString, [mtextOf](const QDBusMessage& call) -> Reply {
        mtextOf(call).setTextString(toUString(argument(call, 1).toString()));
        return none();
    });
    methods_.add(mtext::InsertionPoint,
                 [mtextOf](const QDBusMessage& call) -> Reply { return pointReply(mtextOf(call).InsertionPoint()); });
    methods_.add(mtext::SetInsertionPoint, [mtextOf](const QDBusMessage& call) -> Reply {
        mtextOf(call).setInsertionPoint(pointArgument(call, 1));
        return none();
    });
    methods_.add(mtext::AttachmentPoint, [mtextOf](const QDBusMessage& call) -> Reply {
        return QVariantList{mtextOf(call).AttachmentPoint()};
    });
    methods_.add(mtext::Width,
                 [mtextOf](const QDBusMessage& call) -> Reply { return QVariantList{mtextOf(call).Width()}; });
    methods_.add(mtext::Height,
                 [mtextOf](const QDBusMessage& call) -> Reply { return QVariantList{mtextOf(call).Height()}; });
    methods_.add(mtext::GetBoundingBox, [mtextOf](const QDBusMessage& call) -> Reply {
        Point low{}, high{};
        mtextOf(call).GetBoundingBox(low, high);
        return QVariantList{QVariant::fromValue(toWire(low)), QVariant::fromValue(toWire(high))};
    });
    // Shaped like the reply of text::Read, but the first number is an attachment and not an
    // alignment, so a reader of one reply must not be used for the other.
    methods_.add(mtext::Read, [mtextOf](const QDBusMessage& call) -> Reply {
        const host::MTextReading reading = mtextOf(call).readMText();
        return QVariantList{reading.attachment, toQString(reading.textString),
                            QVariant::fromValue(toWire(reading.insertion))};
    });
}

// Adds the handlers for block references, for their definitions and for attributes. A definition
// has no handle of its own: the block calls take the id of a reference too, and go through
// Definition() each time.
void AutomationService::addBlockMethods() {
    HostReferences& refs = references_;
    auto referenceOf = [&refs](const QDBusMessage& call) -> host::BlockReference& {
        return host::asBlockReference(refs.entity(idOf(call)));
    };
    methods_.add(block_reference::Name, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(referenceOf(call).Name())};
    });
    methods_.add(block_reference::InsertionPoint, [referenceOf](const QDBusMessage& call) -> Reply {
        return pointReply(referenceOf(call).InsertionPoint());
    });
    methods_.add(block_reference::XScaleFactor, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{referenceOf(call).XScaleFactor()};
    });
    methods_.add(block_reference::YScaleFactor, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{referenceOf(call).YScaleFactor()};
    });
    methods_.add(block_reference::ZScaleFactor, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{referenceOf(call).ZScaleFactor()};
    });
    methods_.add(block_reference::Rotation, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{referenceOf(call).Rotation()};
    });
    // Three lists run in parallel: entry i of ids, views and names describes the same attribute.
    // Two attributes give three lists of two, and a reference without attributes gives three empty
    // ones. They must be appended to together.
    methods_.add(block_reference::GetAttributes, [referenceOf, &refs](const QDBusMessage& call) -> Reply {
        QList<qlonglong> ids;
        QList<int> views;
        QStringList names;
        for (auto& attribute : referenceOf(call).GetAttributes()) {
            // Each attribute is moved into references_, so that it outlives this call and can be
            // named by its id in the attribute handlers below.
            const HostReferences::EntityHandle handle = refs.hold(std::move(attribute));
            ids.append(handle.id);
            views.append(handle.views);
            names.append(toQString(handle.className));
        }
        // A QStringList turns into a QVariant by itself; the two number lists need fromValue.
        return QVariantList{QVariant::fromValue(ids), QVariant::fromValue(views), names};
    });
    methods_.add(block::Name, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(referenceOf(call).Definition()->Name())};
    });
    methods_.add(block::Origin, [referenceOf](const QDBusMessage& call) -> Reply {
        return pointReply(referenceOf(call).Definition()->Origin());
    });
    methods_.add(block::Count, [referenceOf](const QDBusMessage& call) -> Reply {
        return QVariantList{referenceOf(call).Definition()->Count()};
    });
    // Argument 0 names the block reference and argument 1 the index within its definition. The
    // member comes back as an entity handle, so its own data is read through the entity handlers.
    methods_.add(block::Item, [referenceOf, &refs](const QDBusMessage& call) -> Reply {
        auto member = referenceOf(call).Definition()->Item(argument(call, 1).toInt());
        return entityReply(refs.hold(std::move(member)));
    });
    // Attributes are looked up by id among all held entities, so the id may well belong to another
    // kind; queryAttribute then gives null, and the caller gets an error instead of a call through
    // it.
    auto attributeOf = [&refs](const QDBusMessage& call) -> host::Attribute& {
        host::Attribute* attribute = refs.entity(idOf(call)).queryAttribute();
        if (!attribute)
            throw host::HostError(u"The object is not an attribute.");
        return *attribute;
    };
    methods_.add(attribute::TagString, [attributeOf](const QDBusMessage& call) -> Reply {
        return QVariantList{toQString(attributeOf(call).TagString())};
    });
    methods_.add(attribute::Invisible, [attributeOf](const QDBusMessage& call) -> Reply {
        return QVariantList{attributeOf(call).Invisible()};
    });
}

} // namespace qv::standin::dbus
