// The segments of a pick keep z apart from x and y: every segment reads back as it was put in, by place and in
// order, whichever of its ends leaves the plane and wherever among the others it lies.
#include "table/segment_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qv {
namespace {

std::vector<TVntLine> readInOrder(const SegmentList& list) {
    std::vector<TVntLine> out;
    for (const TVntLine& line : list)
        out.push_back(line);
    return out;
}

bool same(const TVntLine& a, const TVntLine& b) {
    return a.st == b.st && a.ed == b.ed;
}

TEST(SegmentList, ReadsBackEverySegmentAsPutInByPlaceAndInOrder) {
    const TVntLine flat{{0, 0, 0}, {10, 0, 0}};
    const TVntLine startRaised{{1, 2, 3}, {4, 5, 0}};
    const TVntLine endRaised{{1, 2, 0}, {4, 5, -6}};
    const TVntLine bothRaised{{7, 8, 9}, {7, 18, 9.5}};
    const struct Case {
        const char* name;
        std::vector<TVntLine> segments;
    } cases[] = {
        {"all in the plane", {flat, flat, flat}},
        {"raised first", {bothRaised, flat, flat}},
        {"raised last", {flat, flat, startRaised}},
        {"raised between and side by side", {flat, endRaised, startRaised, flat, bothRaised, flat}},
        {"only raised", {startRaised, endRaised}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentList list;
        for (const TVntLine& segment : c.segments)
            list.push_back(segment);
        ASSERT_EQ(list.size(), c.segments.size());
        const std::vector<TVntLine> inOrder = readInOrder(list);
        for (std::size_t k = 0; k < c.segments.size(); ++k) {
            EXPECT_TRUE(same(list[k], c.segments[k])) << "by place, segment " << k;
            EXPECT_TRUE(same(inOrder[k], c.segments[k])) << "in order, segment " << k;
        }
        // A list filled from a range, and a list emptied and filled again, hold the same.
        SegmentList ranged;
        ranged.insert(ranged.end(), c.segments.begin(), c.segments.end());
        list.clear();
        EXPECT_TRUE(list.empty());
        list.push_back(flat);
        EXPECT_TRUE(same(list[0], flat)) << "a cleared list forgets the z of its old segments";
        for (std::size_t k = 0; k < c.segments.size(); ++k)
            EXPECT_TRUE(same(ranged[k], c.segments[k])) << "from a range, segment " << k;
    }
}

TEST(SegmentList, GrowsOnlyAtItsEnd) {
    SegmentList list{{{0, 0, 1}, {1, 0, 1}}, {{0, 1, 0}, {1, 1, 0}}};
    const std::vector<TVntLine> more{{{5, 5, 5}, {6, 6, 6}}};
    EXPECT_THROW(list.insert(list.begin(), more.begin(), more.end()), std::invalid_argument);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].st, (Point{0, 1, 0}));
}

} // namespace
} // namespace qv
