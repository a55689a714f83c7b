/*
 * Puts a segment back together from its flat part and its separate z, which operator[] finds by
 * binary search and the iterator passes as a running index.
 */
#include "table/segment_list.h"

#include <algorithm>

namespace qv {

TVntLine SegmentList::operator[](std::size_t place) const {
    const auto raised = std::lower_bound(raised_.begin(), raised_.end(), place,
                                         [](const Raised& r, std::size_t p) { return r.place < p; });
    return at(place, static_cast<std::size_t>(raised - raised_.begin()));
}

TVntLine SegmentList::at(std::size_t place, std::size_t raised) const {
    const PlaneSegment& s = plane_[place];
    TVntLine line{{s.startX, s.startY, 0}, {s.endX, s.endY, 0}};
    // An index past the end or on a later place leaves z at 0.
    if (raised < raised_.size() && raised_[raised].place == place) {
        line.st[2] = raised_[raised].startZ;
        line.ed[2] = raised_[raised].endZ;
    }
    return line;
}

} // namespace qv
