#pragma once
// The compiled-in data of the portable width mapping. width_table_data.cpp is generated from Unicode data by
// scripts/generate_width_table.py, which also checks it against the Windows reference table.
#include <cstdint>
#include <span>

namespace qv::width_table {

// Every code point first..last becomes code point + delta. Sorted by first, never overlapping.
struct Shift {
    char32_t first;
    char32_t last;
    std::int32_t delta;
};

// LCMAP_HALFWIDTH turns a voiced or semi-voiced full-width katakana into its base letter and a sound mark.
struct Split {
    char16_t full;
    char16_t base;
    char16_t mark;
};

// LCMAP_FULLWIDTH turns a letter followed by a half-width sound mark into one voiced letter.
struct Join {
    char16_t base;
    char16_t mark;
    char16_t joined;
};

extern const std::span<const Shift> fullWidthShifts; // code points, supplementary planes included
extern const std::span<const Join> fullWidthJoins;   // sorted by base, then mark
extern const std::span<const Shift> halfWidthShifts; // code units: LCMAP_HALFWIDTH maps each on its own
extern const std::span<const Split> halfWidthSplits; // sorted by full

} // namespace qv::width_table
