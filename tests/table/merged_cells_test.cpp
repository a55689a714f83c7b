#include "table/cell_placement.h"
#include "table/left_out_texts.h"
#include "table/merged_cells.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// A 4 × 3 lattice: columns at x 0, 10, 20, 30, 40 and rows at y 30, 20, 10, 0.
const TDblAry kCols{0, 10, 20, 30, 40};
const TDblAry kRows{30, 20, 10, 0};

TVntLine segment(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y1, 0}};
}

// A piece of ruling between two neighbouring cells: the vertical line at column edge `edge` beside row `span`
// (from 1), or the horizontal line at row edge `edge` above or below column `span`.
struct Piece {
    bool vertical;
    int edge;
    int span;
    bool operator==(const Piece&) const = default;
};

Piece V(int edge, int row) {
    return {true, edge, row};
}
Piece H(int edge, int col) {
    return {false, edge, col};
}

// Every boundary of the lattice drawn as a segment of its own, but those left out, plus the extra segments.
DrawingData lattice(const std::vector<Piece>& leftOut, const std::vector<TVntLine>& extra = {}) {
    DrawingData data;
    data.ColEdges = kCols;
    data.RowEdges = kRows;
    for (int e = 0; e < 5; ++e)
        for (int r = 1; r <= 3; ++r)
            if (std::find(leftOut.begin(), leftOut.end(), V(e, r)) == leftOut.end())
                data.LineList.push_back(segment(kCols[e], kRows[r - 1], kCols[e], kRows[r]));
    for (int e = 0; e < 4; ++e)
        for (int c = 1; c <= 4; ++c)
            if (std::find(leftOut.begin(), leftOut.end(), H(e, c)) == leftOut.end())
                data.LineList.push_back(segment(kCols[c - 1], kRows[e], kCols[c], kRows[e]));
    data.LineList.insert(data.LineList.end(), extra.begin(), extra.end());
    return data;
}

struct Case {
    const char* name;
    DrawingData data;
    std::vector<GridRect> merged;
};

TEST(MergedCells, FieldsAreTheRectanglesNoDrawnLineSeparates) {
    const std::vector<Case> cases{
        {"every boundary drawn", lattice({}), {}},
        {"a label over two columns", lattice({V(2, 1)}), {{2, 1, 3, 1}}},
        {"a date over two rows", lattice({H(1, 4)}), {{4, 1, 4, 2}}},
        {"a field of two by two", lattice({V(2, 2), V(2, 3), H(2, 2), H(2, 3)}), {{2, 2, 3, 3}}},
        {"two fields, listed by their top-left cells",
         lattice({V(3, 3), V(1, 1), V(2, 1)}),
         {{1, 1, 3, 1}, {3, 3, 4, 3}}},
        {"an L of three cells stays split", lattice({V(1, 1), H(1, 1)}), {}},
        {"a ring around a drawn middle stays split",
         lattice({V(1, 1), V(2, 1), V(3, 1), H(1, 1), H(1, 4), H(2, 1), H(2, 4), V(1, 3), V(2, 3), V(3, 3)}),
         {}},
        {"a line drawn in pieces with small gaps separates",
         lattice({V(2, 1)}, {segment(20, 30, 20, 27), segment(20, 26.5, 20, 23), segment(20, 22.5, 20, 20)}),
         {}},
        {"a line drawn as one long segment separates every cell it passes",
         lattice({V(2, 1), V(2, 2)}, {segment(20, 0, 20, 30)}),
         {}},
        {"a line reaching a little past a corner does not separate",
         lattice({V(2, 1)}, {segment(20, 20, 20, 21)}),
         {{2, 1, 3, 1}}},
        {"a line half drawn does not separate the rest", lattice({V(2, 1)}, {segment(20, 30, 20, 26)}), {{2, 1, 3, 1}}},
        {"a line off the lattice by less than the tolerance separates",
         lattice({V(2, 1)}, {segment(20.05, 30, 20.05, 20)}),
         {}},
        {"overlapping pieces count once",
         lattice({V(2, 1)}, {segment(20, 30, 20, 26), segment(20, 30, 20, 27)}),
         {{2, 1, 3, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMergedCells(c.data, 0.1), c.merged) << c.name;
}

TEST(MergedCells, NothingWithoutSegments) {
    DrawingData data = lattice({});
    data.LineList.clear();
    EXPECT_TRUE(FindMergedCells(data, 0.1).empty());
}

TVntText text(const char16_t* s, double x, double y, std::int64_t id) {
    return {{x, y, 0}, 0, s, id};
}

// A label over columns 2 and 3 of row 1 whose two texts lie in different lattice cells, and an empty date field
// over rows 2 and 3 of column 4.
TEST(MergedCells, AFieldShowsItsLastTextFromTheCellThatHoldsIt) {
    DrawingData data = lattice({V(2, 1), H(2, 4)});
    data.TextList = {text(u"Name", 25, 25, 7), text(u"Old", 12, 25, 8), text(u"b", 5, 5, 9)};
    data.MergedCells = FindMergedCells(data, 0.1);
    ASSERT_EQ(data.MergedCells, (std::vector<GridRect>{{2, 1, 3, 1}, {4, 2, 4, 3}}));

    StringGrid grid;
    FillMainGrid(grid, data, [](const UString&) { return 0; });
    ASSERT_EQ(grid.mergedRegions(), (std::vector<MergedRegion>{{{2, 1, 3, 1}, 2, 1}, {{4, 2, 4, 3}, 4, 2}}));
    EXPECT_EQ(grid.cell(2, 1), u"Old");
    EXPECT_EQ(grid.object(2, 1), 8);
    EXPECT_EQ(grid.cell(3, 1), u"Name") << "the hidden text keeps its lattice cell";
    EXPECT_EQ(grid.shownText(2, 1), u"Old");

    // Each text keeps its own lattice cell, so neither is reported as hidden: an update that empties the field
    // erases the shown text, and the next reading shows the other one in its own cell.
    EXPECT_TRUE(FindLeftOutTexts(data).empty());
}

} // namespace
} // namespace qv
