/*
 * Finds the rectangular fields of lattice cells that no drawn line divides, and maps cells back to
 * them. FindMergedCells assigns each vertical or horizontal segment to its nearest edge, gathers
 * the covered stretches per edge, unites neighbouring cells whose shared boundary is not drawn,
 * and keeps the groups that fill their bounding box. MergedCellIndex works later from the fields
 * stored in the drawing data. Both expect the edges already sorted and merged, columns ascending
 * and rows descending.
 */
#include "table/merged_cells.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace qv {

namespace {

struct Interval {
    double lo;
    double hi;
};

// The stretches of one lattice line that segments cover, joined where they overlap or touch, ascending.
class Coverage {
public:
    // Segments run in either direction, so the ends are ordered here; join() must follow the last
    // add, before covered() is asked.
    void add(double a, double b) { pieces_.push_back({std::min(a, b), std::max(a, b)}); }

    void join() {
        // Overlapping strokes would otherwise be counted twice: [0, 4], [3, 6] and [6, 8] become
        // the single stretch [0, 8].
        std::sort(pieces_.begin(), pieces_.end(), [](const Interval& x, const Interval& y) { return x.lo < y.lo; });
        std::vector<Interval> joined;
        for (const Interval& piece : pieces_) {
            if (!joined.empty() && piece.lo <= joined.back().hi)
                joined.back().hi = std::max(joined.back().hi, piece.hi);
            else
                joined.push_back(piece);
        }
        pieces_ = std::move(joined);
    }

    // How much of [a, b] the joined stretches cover.
    double covered(double a, double b) const {
        // Joined stretches are disjoint and ascending, so their upper ends ascend too and can be
        // searched. With [0, 4] and [6, 10], asking for 3 to 8 starts at the first stretch and
        // adds 1 and 2, giving 3.
        auto it = std::lower_bound(pieces_.begin(), pieces_.end(), a,
                                   [](const Interval& piece, double value) { return piece.hi <= value; });
        double length = 0;
        for (; it != pieces_.end() && it->lo < b; ++it)
            length += std::min(b, it->hi) - std::max(a, it->lo);
        return length;
    }

private:
    std::vector<Interval> pieces_;
};

// The index of the edge nearest to the value; edges sorted by `before`.
template <class Before>
std::size_t nearestEdge(const TDblAry& edges, double value, Before before) {
    // Merging may have dropped the segment's own coordinate, so an exact match can't be expected.
    // Only the edges on either side of the value can be nearest; a tie goes to the earlier one.
    const auto it = std::lower_bound(edges.begin(), edges.end(), value, before);
    if (it == edges.begin())
        return 0;
    if (it == edges.end())
        return edges.size() - 1;
    const auto i = static_cast<std::size_t>(it - edges.begin());
    return std::fabs(edges[i] - value) < std::fabs(edges[i - 1] - value) ? i : i - 1;
}

bool drawn(const Coverage& line, double a, double b) {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // The demand is a share of the boundary's own length, so it scales with the size of the cell.
    return line.covered(lo, hi) >= kDrawnBoundaryShare * (hi - lo);
}

// Disjoint sets of cells: each cell points towards a root, which is its own parent and stands for
// the whole group.
class Components {
public:
    explicit Components(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }
    std::size_t find(std::size_t i) {
        // Every step also shortens the path to the root, which keeps later lookups quick.
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { parent_[find(a)] = find(b); }

private:
    std::vector<std::size_t> parent_;
};

} // namespace

std::vector<GridRect> FindMergedCells(const DrawingData& data, double tolerance) {
    const TDblAry& cols = data.ColEdges;
    const TDblAry& rows = data.RowEdges;
    // The edges can outlive their segments, since ClassifySegments leaves them alone for an empty
    // list. Without this exit no boundary would count as drawn and the whole table would become
    // one field.
    if (data.LineList.empty() || cols.size() < 2 || rows.size() < 2)
        return {};
    // Each segment lies on the lattice line it went into, as ClassifySegments tells vertical from horizontal.
    std::vector<Coverage> verticals(cols.size());
    std::vector<Coverage> horizontals(rows.size());
    for (const TVntLine& line : data.LineList) {
        if (tolerance > std::fabs(line.st[0] - line.ed[0]))
            verticals[nearestEdge(cols, line.st[0], std::less<double>())].add(line.st[1], line.ed[1]);
        else if (tolerance > std::fabs(line.st[1] - line.ed[1]))
            horizontals[nearestEdge(rows, line.st[1], std::greater<double>())].add(line.st[0], line.ed[0]);
    }
    for (Coverage& line : verticals)
        line.join();
    for (Coverage& line : horizontals)
        line.join();

    const std::size_t spanCols = cols.size() - 1;
    const std::size_t spanRows = rows.size() - 1;
    const auto at = [spanCols](std::size_t i, std::size_t j) { return j * spanCols + i; };
    Components components(spanCols * spanRows);
    // Only inner boundaries are tested: verticals[i + 1] parts cell i from its right neighbour,
    // and the table's outer edges part no cells.
    for (std::size_t j = 0; j < spanRows; ++j)
        for (std::size_t i = 0; i + 1 < spanCols; ++i)
            if (!drawn(verticals[i + 1], rows[j + 1], rows[j]))
                components.join(at(i, j), at(i + 1, j));
    for (std::size_t j = 0; j + 1 < spanRows; ++j)
        for (std::size_t i = 0; i < spanCols; ++i)
            if (!drawn(horizontals[j + 1], cols[i], cols[i + 1]))
                components.join(at(i, j), at(i, j + 1));

    struct Extent {
        GridRect box{};
        std::size_t cells = 0;
    };
    // Indexed by cell, but filled only at the roots; the other entries keep a count of 0 and are
    // passed over below.
    std::vector<Extent> extents(spanCols * spanRows);
    for (std::size_t j = 0; j < spanRows; ++j) {
        for (std::size_t i = 0; i < spanCols; ++i) {
            Extent& e = extents[components.find(at(i, j))];
            const int col = static_cast<int>(i) + 1;
            const int row = static_cast<int>(j) + 1;
            // The first cell replaces the initial box, which stands for no cell; later ones widen
            // it. Boxes are in grid cells, counted from 1 because row and column 0 hold the
            // headers.
            e.box = e.cells == 0 ? GridRect{col, row, col, row}
                                 : GridRect{std::min(e.box.Left, col), std::min(e.box.Top, row),
                                            std::max(e.box.Right, col), std::max(e.box.Bottom, row)};
            ++e.cells;
        }
    }
    std::vector<GridRect> merged;
    for (const Extent& e : extents) {
        const auto area = static_cast<std::size_t>(e.box.Right - e.box.Left + 1) *
                          static_cast<std::size_t>(e.box.Bottom - e.box.Top + 1);
        // A group that is no rectangle is dropped: three cells in an L have a box of area 4 but a
        // count of 3.
        if (e.cells > 1 && e.cells == area)
            merged.push_back(e.box);
    }
    // The extents come in order of their roots, which depends on how the groups were joined;
    // sorting gives reading order, top to bottom and then left to right.
    std::sort(merged.begin(), merged.end(),
              [](const GridRect& a, const GridRect& b) { return std::pair(a.Top, a.Left) < std::pair(b.Top, b.Left); });
    return merged;
}

std::vector<int> MergedCellIndex(const DrawingData& data) {
    // An empty index means no merged cells, so callers must test for it before looking up a cell.
    if (data.MergedCells.empty() || data.ColEdges.size() < 2 || data.RowEdges.size() < 2)
        return {};
    const auto spanCols = static_cast<int>(data.ColEdges.size()) - 1;
    const auto spanRows = static_cast<int>(data.RowEdges.size()) - 1;
    std::vector<int> index(static_cast<std::size_t>(spanCols) * static_cast<std::size_t>(spanRows), -1);
    for (std::size_t k = 0; k < data.MergedCells.size(); ++k) {
        const GridRect& r = data.MergedCells[k];
        // Clamped to the lattice, so a field reaching past the edges can't write outside the
        // index. With three column spans, a field over columns 2 to 3 and rows 1 to 2 marks
        // entries 1, 2, 4 and 5.
        for (int row = std::max(r.Top, 1); row <= std::min(r.Bottom, spanRows); ++row)
            for (int col = std::max(r.Left, 1); col <= std::min(r.Right, spanCols); ++col)
                index[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(spanCols) +
                      static_cast<std::size_t>(col - 1)] = static_cast<int>(k);
    }
    return index;
}

} // namespace qv
