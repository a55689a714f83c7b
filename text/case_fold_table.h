#pragma once
// The compiled-in data of FoldCase. case_fold_data.cpp is generated from ICU's simple case folding by
// scripts/generate_case_fold.sh; tests/text_icu checks it against ICU for every code unit.
#include <cstdint>
#include <span>

namespace qv::case_fold_table {

// Every stride-th code unit from first to last folds to itself plus delta. Sorted by first, never overlapping.
struct FoldRun {
    char16_t first;
    char16_t last;
    std::uint8_t stride;
    int delta;
};

std::span<const FoldRun> foldRuns();

} // namespace qv::case_fold_table
