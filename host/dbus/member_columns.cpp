/*
 * Packs members of several kinds into five flat lists and unpacks them again. append writes a
 * member's fields to the end of the lists, reply hands the lists out in a fixed order, and decode
 * walks them with one cursor per value list. The lists carry no field names, so each branch of
 * append and the matching case of decode must use the same fields in the same order within a list.
 * A change to one needs the same change to the other.
 */
#include "host/dbus/member_columns.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace qv::host::dbus {

namespace {

[[noreturn]] void malformed() {
    throw HostError(u"The host gave a reading of the selection set that does not add up.");
}

// Takes the columns' values in order, refusing to run past the end of any of them.
struct ColumnReader {
    // decode fills these five by position, so their order must match that of reply(). The ids need
    // no cursor, as they are indexed by member.
    QList<int> kinds;
    QList<qlonglong> ids;
    QList<int> integers;
    QList<double> numbers;
    QStringList strings;
    qsizetype integer = 0, number = 0, string = 0;

    int nextInteger() {
        if (integer >= integers.size())
            malformed();
        return integers[integer++];
    }
    UString nextString() {
        if (string >= strings.size())
            malformed();
        return toUString(strings[string++]);
    }
    std::vector<double> nextNumbers(qsizetype count) {
        // Compares with what is left instead of adding to the cursor, so a huge count cannot
        // overflow. The count of a polyline comes from the host and may be negative.
        if (count < 0 || count > numbers.size() - number)
            malformed();
        std::vector<double> values(numbers.begin() + number, numbers.begin() + number + count);
        number += count;
        return values;
    }
    Point nextPoint() {
        const std::vector<double> c = nextNumbers(3);
        return {c[0], c[1], c[2]};
    }
};

} // namespace

void MemberColumns::append(const MemberReading& member) {
    kinds_.append(static_cast<int>(kindOf(member)));
    // Each member gets an id, 0 unless it is a text, so that ids_ stays as long as kinds_; decode
    // rejects lists of different length.
    ids_.append(0);
    // Four bytes for the kind and eight for the id.
    bytes_ += 12;
    const auto point = [this](const Point& p) {
        numbers_.append(p[0]);
        numbers_.append(p[1]);
        numbers_.append(p[2]);
        bytes_ += 24;
    };
    const auto string = [this](const UString& text) {
        strings_.append(toQString(text));
        // UTF-8 needs at most three bytes per UTF-16 unit, so this errs on the high side: "abc"
        // counts as 8 + 9 = 17.
        bytes_ += 8 + 3 * static_cast<qsizetype>(text.size());
    };
    if (const auto* other = std::get_if<OtherMember>(&member)) {
        string(other->className);
    } else if (const auto* line = std::get_if<LineReading>(&member)) {
        point(line->start);
        point(line->end);
    } else if (const auto* polyline = std::get_if<PolylineReading>(&member)) {
        integers_.append(polyline->closed ? 1 : 0);
        // The count is of numbers, not of vertices. With 8 coordinates, two integers and 8 doubles
        // add 8 + 64 = 72 bytes.
        integers_.append(static_cast<int>(polyline->coordinates.size()));
        numbers_.append(QList<double>(polyline->coordinates.begin(), polyline->coordinates.end()));
        bytes_ += 8 + 8 * static_cast<qsizetype>(polyline->coordinates.size());
    } else if (const auto* text = std::get_if<TextMember>(&member)) {
        // Replaces the 0 appended above for this same member.
        ids_.back() = text->id;
        integers_.append(text->reading.alignment);
        string(text->reading.textString);
        point(text->reading.anchor);
    } else if (const auto* unread = std::get_if<UnreadMember>(&member)) {
        string(unread->message);
    }
}

QVariantList MemberColumns::reply() const {
    return {QVariant::fromValue(kinds_), QVariant::fromValue(ids_), QVariant::fromValue(integers_),
            QVariant::fromValue(numbers_), strings_};
}

std::vector<MemberReading> MemberColumns::decode(const QVariantList& reply) {
    ColumnReader in{qdbus_cast<QList<int>>(reply.at(0)), qdbus_cast<QList<qlonglong>>(reply.at(1)),
                    qdbus_cast<QList<int>>(reply.at(2)), qdbus_cast<QList<double>>(reply.at(3)),
                    qdbus_cast<QStringList>(reply.at(4))};
    if (in.ids.size() != in.kinds.size())
        malformed();
    std::vector<MemberReading> members;
    members.reserve(static_cast<std::size_t>(in.kinds.size()));
    for (qsizetype m = 0; m < in.kinds.size(); ++m) {
        switch (static_cast<MemberKind>(in.kinds[m])) {
        case MemberKind::Other:
            members.emplace_back(OtherMember{in.nextString()});
            break;
        case MemberKind::Line: {
            const Point start = in.nextPoint();
            members.emplace_back(LineReading{start, in.nextPoint()});
            break;
        }
        case MemberKind::Polyline: {
            const bool closed = in.nextInteger() != 0;
            // The count has to be read before the numbers, as it tells where this polyline ends
            // and the next member's numbers begin.
            const int count = in.nextInteger();
            members.emplace_back(PolylineReading{in.nextNumbers(count), closed});
            break;
        }
        case MemberKind::Text: {
            TextReading reading;
            // These three come from different lists, so their order among themselves is free; only
            // the order within one list matters.
            reading.alignment = in.nextInteger();
            reading.textString = in.nextString();
            reading.anchor = in.nextPoint();
            members.emplace_back(TextMember{in.ids[m], std::move(reading)});
            break;
        }
        case MemberKind::Unread:
            members.emplace_back(UnreadMember{in.nextString()});
            break;
        default:
            // The reader named the kinds it takes; a host that sends another kind is not following the protocol.
            malformed();
        }
    }
    // Values left over mean that the kinds do not fit the lists: a single line with 9 numbers uses
    // 6, and the 3 that remain make the reply malformed.
    if (in.integer != in.integers.size() || in.number != in.numbers.size() || in.string != in.strings.size())
        malformed();
    return members;
}

} // namespace qv::host::dbus
