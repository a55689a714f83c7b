/*
 * Turns drawn segments into the column and row edges of a table and finds the span a coordinate
 * falls in. ClassifySegments collects raw coordinates, SortAndMergeEdges then orders and thins
 * them, and ColSpanIndex and RowSpanIndex search the result by halving, so they need edges that
 * have been through that step.
 */
#include "table/grid_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>

namespace qv {

double ParseTolerance(std::u16string_view text, char16_t decimalSeparator) {
    constexpr double kDefault = 0.1;
    const UString trimmed = trimControls(text);
    std::string ascii;
    for (char16_t unit : trimmed) {
        // Both separators become a point: with a comma as separator "0,5" reads as 0.5, while
        // "1.234,5" becomes "1.234.5", which the parser leaves partly unread, giving 0.1.
        if (unit == decimalSeparator || unit == u'.')
            ascii.push_back('.');
        else if (unit < 0x80)
            ascii.push_back(static_cast<char>(unit));
        else
            return kDefault;
    }
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    // from_chars accepts a minus sign but no leading plus.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || first == last || !std::isfinite(value))
        return kDefault;
    return value;
}

void ClassifySegments(const SegmentList& lines, double tolerance, TDblAry& colEdges, TDblAry& rowEdges) {
    if (lines.empty())
        return;
    colEdges.clear();
    rowEdges.clear();
    for (const TVntLine& line : lines) {
        // The vertical test comes first, so a segment shorter than the tolerance both ways counts
        // as vertical; a slanted one adds no edge.
        if (tolerance > std::fabs(line.st[0] - line.ed[0]))
            colEdges.push_back(line.st[0]);
        else if (tolerance > std::fabs(line.st[1] - line.ed[1]))
            rowEdges.push_back(line.st[1]);
    }
}

namespace {

// Sorting first and then keeping each value that lies beyond the last kept one gives the same list as the
// exchange sort and merge it stands for, in n log n.
template <class Before, class Beyond>
void sortAndMerge(TDblAry& values, Before before, Beyond beyond) {
    if (values.size() < 2)
        return;
    std::stable_sort(values.begin(), values.end(), before);
    // Each value is measured from the last kept one, not from its neighbour: with tolerance 0.1,
    // 0, 0.08 and 0.16 leave 0 and 0.16.
    TDblAry kept{values.front()};
    for (std::size_t i = 1; i < values.size(); ++i)
        if (beyond(values[i], kept.back()))
            kept.push_back(values[i]);
    values = std::move(kept);
}

} // namespace

void SortAndMergeEdges(double tolerance, TDblAry& colEdges, TDblAry& rowEdges) {
    sortAndMerge(colEdges, std::less<double>(), [tolerance](double v, double last) { return v - last > tolerance; });
    sortAndMerge(rowEdges, std::greater<double>(), [tolerance](double v, double last) { return last - v > tolerance; });
}

int ColSpanIndex(const TDblAry& colEdges, double x) {
    if (colEdges.size() < 2)
        return -1;
    // The edges ascend strictly, so at most one span holds x: the one left of the first edge not below x.
    const auto it = std::lower_bound(colEdges.begin(), colEdges.end(), x);
    if (it == colEdges.begin() || it == colEdges.end())
        return -1;
    const auto i = static_cast<std::size_t>(it - colEdges.begin()) - 1;
    // A coordinate on an edge is in no span: for edges 0, 10, 20 and x = 10, i is 0 and 10 < 10
    // fails.
    return colEdges[i] < x && x < colEdges[i + 1] ? static_cast<int>(i) : -1;
}

int RowSpanIndex(const TDblAry& rowEdges, double y) {
    if (rowEdges.size() < 2)
        return -1;
    // With std::greater the search stops at the first edge not above y: for edges 20, 10, 0 and y
    // = 15 that is 10, so span 0.
    const auto it = std::lower_bound(rowEdges.begin(), rowEdges.end(), y, std::greater<double>());
    if (it == rowEdges.begin() || it == rowEdges.end())
        return -1;
    const auto i = static_cast<std::size_t>(it - rowEdges.begin()) - 1;
    return rowEdges[i + 1] < y && y < rowEdges[i] ? static_cast<int>(i) : -1;
}

} // namespace qv
