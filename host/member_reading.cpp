/*
 * Reads one member of a selection set into the variant type for its kind, and names the kind of
 * such a variant. Exceptions from the host calls are not caught, so readMember itself does not
 * produce an UnreadMember.
 */
#include "host/member_reading.h"

#include <algorithm>

namespace qv::host {

MemberKind kindOf(const MemberReading& member) {
    struct Kind {
        MemberKind operator()(const OtherMember&) const { return MemberKind::Other; }
        MemberKind operator()(const LineReading&) const { return MemberKind::Line; }
        MemberKind operator()(const PolylineReading&) const { return MemberKind::Polyline; }
        MemberKind operator()(const TextMember&) const { return MemberKind::Text; }
        MemberKind operator()(const UnreadMember&) const { return MemberKind::Unread; }
    };
    // std::visit needs an overload for each alternative, so a new one does not compile until it is
    // given a kind here.
    return std::visit(Kind{}, member);
}

MemberReading readMember(SelectionSet& set, int index, const std::vector<MemberKind>& taken) {
    const auto entity = set.Item(index);
    UString name = entity->EntityName();
    const auto takes = [&taken](MemberKind kind) { return std::find(taken.begin(), taken.end(), kind) != taken.end(); };
    // The class name, the wanted kinds and the query must all agree. If one fails, the member ends
    // as an OtherMember carrying its class name.
    if (name == u"AcDbLine" && takes(MemberKind::Line))
        if (Line* line = entity->queryLine())
            return line->readLine();
    if (name == u"AcDbPolyline" && takes(MemberKind::Polyline))
        if (LWPolyline* polyline = entity->queryPolyline())
            return polyline->readPolyline();
    if (name == u"AcDbText" && takes(MemberKind::Text))
        if (Text* text = entity->queryText()) {
            TextReading reading = text->readText();
            return TextMember{entity->ObjectID(), std::move(reading)};
        }
    return OtherMember{std::move(name)};
}

} // namespace qv::host
