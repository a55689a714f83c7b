#pragma once
// Reading one member of a selection set into the record of its kind, through the entity's own properties: what a
// host that answers for many members at once does for each of them.
#include "host/automation.h"

#include <vector>

namespace qv::host {

// The kinds of member a reading can hold, as tags that stay the same on both ends of a link.
enum class MemberKind : int { Other = 0, Line = 1, Polyline = 2, Text = 3, Unread = 4 };

MemberKind kindOf(const MemberReading& member);

// Member index of the set as the acquisition reads it. A line, polyline or text whose class name and typed view
// both say so gets the record of its kind when that kind is among taken; everything else comes as an OtherMember,
// which the caller reads through the entity, so that a reader that does not know a kind still meets it. Throws
// HostError from the host as it comes.
MemberReading readMember(SelectionSet& set, int index, const std::vector<MemberKind>& taken);

} // namespace qv::host
