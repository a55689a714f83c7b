/*
 * Folds by binary search over sorted runs, one unit at a time.
 */
#include "text/case_fold.h"

#include "text/case_fold_table.h"

#include <algorithm>

namespace qv {

char16_t FoldCase(char16_t c) {
    const auto runs = case_fold_table::foldRuns();
    const auto run = std::lower_bound(runs.begin(), runs.end(), c,
                                      [](const case_fold_table::FoldRun& r, char16_t value) { return r.last < value; });
    // The run found is the first ending at or after c, yet it may begin later or step over c: with
    // first 0x100 and stride 2, 0x101 stays.
    if (run == runs.end() || c < run->first || (c - run->first) % run->stride != 0)
        return c;
    return static_cast<char16_t>(c + run->delta);
}

UString FoldCase(std::u16string_view text) {
    UString folded(text);
    for (char16_t& c : folded)
        c = FoldCase(c);
    return folded;
}

} // namespace qv
