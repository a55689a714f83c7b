/*
 * Checks the steps that turn drawn segments into table edges. ClassifySegments collects the x of
 * upright segments and the y of level ones, SortAndMergeEdges orders them and drops near
 * duplicates, and the span functions then find which pair of edges encloses a coordinate.
 * ParseTolerance supplies the distance that the first two work with.
 */
#include "table/grid_lines.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TVntLine segment(double x1, double y1, double x2, double y2) {
    return {{x1, y1, 0}, {x2, y2, 0}};
}

TDblAry merged(TDblAry cols, double tolerance) {
    TDblAry rows;
    SortAndMergeEdges(tolerance, cols, rows);
    return cols;
}

TEST(GridLines, MergeMeasuresFromTheLastKeptValue) {
    // Sorted, the values are 0, 0.06, 0.12, 0.18. 0.06 is too near 0 and goes, 0.12 is kept, and
    // 0.18 is too near 0.12. Measured from the direct neighbour, all four would collapse into 0.
    EXPECT_EQ(merged({0.18, 0, 0.12, 0.06}, 0.1), (TDblAry{0, 0.12}));
    // A gap equal to the tolerance still merges.
    EXPECT_EQ(merged({0.1, 0}, 0.1), (TDblAry{0}));
    EXPECT_EQ(merged({5}, 0.1), (TDblAry{5}));
}

TEST(GridLines, RowsSortDescending) {
    TDblAry cols;
    TDblAry rows;
    ClassifySegments({segment(0, 0, 10, 0), segment(0, 10, 10, 10), segment(0, 5, 10, 5)}, 0.1, cols, rows);
    SortAndMergeEdges(0.1, cols, rows);
    EXPECT_EQ(rows, (TDblAry{10, 5, 0}));
    EXPECT_TRUE(cols.empty());
}

TEST(GridLines, ClassifiesByStartPointAndIgnoresSlantedLines) {
    TDblAry cols{99};
    TDblAry rows{99};
    ClassifySegments(
        {segment(3, 0, 3.05, 10), segment(0, 7, 10, 7.01), segment(0, 0, 10, 10), segment(1, 1, 1.01, 1.01)}, 0.1, cols,
        rows);
    // The old 99 is gone and the values stand in segment order, not yet sorted. The tiny last
    // segment is within the tolerance both ways and counts as vertical only.
    EXPECT_EQ(cols, (TDblAry{3, 1}));
    EXPECT_EQ(rows, (TDblAry{7}));
}

TEST(GridLines, EmptySegmentListKeepsEdgesAndNonPositiveToleranceClassifiesNothing) {
    TDblAry cols{1, 2};
    TDblAry rows{5, 4};
    ClassifySegments({}, 0.1, cols, rows);
    EXPECT_EQ(cols, (TDblAry{1, 2}));
    for (double tolerance : {0.0, -1.0}) {
        // Even exactly straight segments do not qualify here, but unlike the empty list this call
        // does clear the old edges.
        ClassifySegments({segment(0, 0, 0, 10), segment(0, 0, 10, 0)}, tolerance, cols, rows);
        EXPECT_TRUE(cols.empty());
        EXPECT_TRUE(rows.empty());
    }
}

// A point is read under either separator, a comma only when it is the separator. Unreadable,
// overflowing and NaN texts fall back to 0.1, while -1 passes through and then classifies nothing.
TEST(GridLines, ToleranceText) {
    struct Case {
        const char16_t* text;
        char16_t separator;
        double expected;
    } cases[] = {
        {u"0.5", u'.', 0.5}, {u"0,5", u',', 0.5}, {u"0.5", u',', 0.5},   {u" 2 ", u'.', 2},
        {u"abc", u'.', 0.1}, {u"", u'.', 0.1},    {u"0,5", u'.', 0.1},   {u"1e400", u'.', 0.1},
        {u"-1", u'.', -1},   {u"nan", u'.', 0.1}, {u"０.５", u'.', 0.1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseTolerance(c.text, c.separator), c.expected) << toUtf8(c.text);
}

TEST(GridLines, SpansAreStrict) {
    const TDblAry cols{0, 100, 250};
    EXPECT_EQ(ColSpanIndex(cols, 50), 0);
    // Indexes count from 0: 110 lies between 100 and 250, the second span. On an edge or outside,
    // the result is -1.
    EXPECT_EQ(ColSpanIndex(cols, 110), 1);
    EXPECT_EQ(ColSpanIndex(cols, 100), -1);
    EXPECT_EQ(ColSpanIndex(cols, -1), -1);
    EXPECT_EQ(ColSpanIndex(cols, 250), -1);
    EXPECT_EQ(ColSpanIndex({5}, 5), -1);
    const TDblAry rows{50, 40, 30};
    EXPECT_EQ(RowSpanIndex(rows, 45), 0);
    EXPECT_EQ(RowSpanIndex(rows, 33), 1);
    EXPECT_EQ(RowSpanIndex(rows, 40), -1);
    EXPECT_EQ(RowSpanIndex(rows, 51), -1);
}

} // namespace
} // namespace qv
