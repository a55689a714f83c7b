#pragma once
// How a reading of many selection set members travels: five columns, one tag and one id per member, and the
// member's own fields, by kind, in the columns of their type in member order. Arrays of plain numbers cost the
// bus next to nothing to carry, where a structure or a variant per member would cost more than the reading.
#include "host/member_reading.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace qv::host::dbus {

class MemberColumns {
public:
    void append(const MemberReading& member);
    int members() const { return static_cast<int>(kinds_.size()); }
    // What the columns hold so far, in bytes, near enough to keep a reply within bounds.
    qsizetype bytes() const { return bytes_; }
    QVariantList reply() const;

    // The members of a reply, in order; throws HostError when the columns do not add up.
    static std::vector<MemberReading> decode(const QVariantList& reply);

private:
    QList<int> kinds_;
    QList<qlonglong> ids_;
    QList<int> integers_;
    QList<double> numbers_;
    QStringList strings_;
    qsizetype bytes_ = 0;
};

} // namespace qv::host::dbus
