/*
 * Finds a block definition by name in two passes, exact spelling first and then ignoring Latin
 * case, so that a drawing holding both "Door" and "DOOR" yields the one asked for.
 */
#include "standin/drawing/block_table.h"

#include <algorithm>

namespace qv::standin {

namespace {

bool sameName(const UString& a, const UString& b) {
    // Folds only a to z ('a', 97, becomes 65); other letters, accented ones included, must match
    // exactly.
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

} // namespace

const BlockDefinition* BlockTable::find(const UString& name) const {
    for (const BlockDefinition& definition : definitions)
        if (definition.name == name)
            return &definition;
    for (const BlockDefinition& definition : definitions)
        if (sameName(definition.name, name))
            return &definition;
    return nullptr;
}

} // namespace qv::standin
