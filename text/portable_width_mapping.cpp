/*
 * Converts UTF-16 text between full and half width by binary searches in sorted tables. Widening
 * decodes surrogate pairs, tries to join other units with the one behind them, then falls back to
 * a shift, so the result can shrink. Narrowing takes single units and tries a split before a
 * shift, so the result can grow. Both build a new string and keep no state, which lets one
 * instance be shared.
 */
#include "text/portable_width_mapping.h"

#include "text/width_table.h"

#include <algorithm>

namespace qv {
namespace {

using width_table::Join;
using width_table::Shift;
using width_table::Split;

char32_t shifted(std::span<const Shift> shifts, char32_t cp) {
    const auto it =
        std::upper_bound(shifts.begin(), shifts.end(), cp, [](char32_t c, const Shift& s) { return c < s.first; });
    // The search stops at the first run starting after cp, so only the run before it can hold cp.
    // At begin there is none, and std::prev must not be reached.
    if (it == shifts.begin() || cp > std::prev(it)->last)
        return cp;
    return static_cast<char32_t>(static_cast<std::int32_t>(cp) + std::prev(it)->delta);
}

void append(UString& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // For example 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits
        // 0x200 give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool isHigh(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

const Join* findJoin(char16_t base, char16_t mark) {
    const auto joins = width_table::fullWidthJoins;
    const auto it = std::lower_bound(joins.begin(), joins.end(), std::pair{base, mark}, [](const Join& j, auto key) {
        return std::pair{j.base, j.mark} < key;
    });
    // lower_bound may stop at a neighbouring pair or at the end, so both units are compared before
    // the entry counts as found.
    return it != joins.end() && it->base == base && it->mark == mark ? &*it : nullptr;
}

const Split* findSplit(char16_t full) {
    const auto splits = width_table::halfWidthSplits;
    const auto it =
        std::lower_bound(splits.begin(), splits.end(), full, [](const Split& s, char16_t c) { return s.full < c; });
    return it != splits.end() && it->full == full ? &*it : nullptr;
}

class PortableWidthMapping final : public WidthMapping {
public:
    UString toFullWidth(std::u16string_view text) const override {
        UString out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            const bool hasNext = i + 1 < text.size();
            if (isHigh(c) && hasNext && isLow(text[i + 1])) {
                const char32_t cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
                append(out, shifted(width_table::fullWidthShifts, cp));
                // Skips the low half, which would otherwise be written again as a lone surrogate.
                ++i;
            } else if (const Join* join = hasNext ? findJoin(c, text[i + 1]) : nullptr) {
                // Only here do two units become one: a letter and the half-width sound mark behind it.
                out.push_back(join->joined);
                ++i;
            } else {
                // A lone surrogate has no entry and stays, as it does in LCMapStringW.
                out.push_back(static_cast<char16_t>(shifted(width_table::fullWidthShifts, c)));
            }
        }
        return out;
    }

    UString toHalfWidth(std::u16string_view text) const override {
        // Windows maps every unit on its own here: nothing joins, surrogates and what they encode stay.
        UString out;
        // Only a starting size: each split writes two units for one, and the string grows as
        // needed.
        out.reserve(text.size());
        for (const char16_t c : text) {
            if (const Split* split = findSplit(c)) {
                out.push_back(split->base);
                out.push_back(split->mark);
            } else {
                out.push_back(static_cast<char16_t>(shifted(width_table::halfWidthShifts, c)));
            }
        }
        return out;
    }
};

} // namespace

const WidthMapping& portableWidthMapping() {
    // Created once, on the first call, even if several threads arrive together; callers borrow it
    // and must not delete it.
    static const PortableWidthMapping mapping;
    return mapping;
}

} // namespace qv
