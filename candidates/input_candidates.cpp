/*
 * Collects a column's distinct texts for the caller to offer, and sorts such a list in place by a
 * comparison the caller supplies.
 */
#include "candidates/input_candidates.h"

#include "grid/string_grid.h"

#include <algorithm>
#include <unordered_set>

namespace qv {

std::vector<UString> ColumnCandidates(const StringGrid& grid, int col) {
    std::vector<UString> candidates;
    std::unordered_set<UString> seen;
    constexpr int kFirstRowBelowHeader = 2;
    for (int r = std::max(grid.FixedRows(), kFirstRowBelowHeader); r < grid.RowCount(); ++r) {
        const UString& text = grid.cell(col, r);
        // Blank texts are skipped before they reach the set; insert reports false for a text
        // already seen, which keeps first-appearance order.
        if (trimControls(text).empty() || !seen.insert(text).second)
            continue;
        candidates.push_back(text);
    }
    return candidates;
}

void SortCandidates(std::vector<UString>& candidates,
                    const std::function<int(const UString&, const UString&)>& compare) {
    std::sort(candidates.begin(), candidates.end(),
              [&](const UString& a, const UString& b) { return compare(a, b) < 0; });
}

} // namespace qv
