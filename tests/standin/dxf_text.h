#pragma once
// Small DXF drawings written out in tests, tag by tag.
#include "standin/drawing/drawing.h"

#include <string>
#include <utility>
#include <vector>

namespace qv::standin::testing {

using Tags = std::vector<std::pair<int, std::string>>;

// Group codes right-aligned in three columns as most writers do, every line ended by lineEnd.
inline std::string dxfText(const Tags& tags, const std::string& lineEnd = "\n") {
    std::string out;
    for (const auto& [code, value] : tags) {
        const std::string number = std::to_string(code);
        out += std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + lineEnd + value + lineEnd;
    }
    return out;
}

// A header with the version, an optional code page and handle seed, then an ENTITIES section of the given tags.
inline std::string drawingText(const std::string& version, const std::string& codePage, const Tags& entities,
                               const std::string& handSeed = "") {
    Tags tags{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}};
    if (!codePage.empty())
        tags.insert(tags.end(), {{9, "$DWGCODEPAGE"}, {3, codePage}});
    if (!handSeed.empty())
        tags.insert(tags.end(), {{9, "$HANDSEED"}, {5, handSeed}});
    tags.insert(tags.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    tags.insert(tags.end(), entities.begin(), entities.end());
    tags.insert(tags.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return dxfText(tags);
}

inline const Entity* firstOfType(const Drawing& drawing, std::u16string_view type) {
    for (const Entity& entity : drawing.entities())
        if (entity.live() && drawing.typeName(entity) == type)
            return &entity;
    return nullptr;
}

inline TextShape textOf(const Drawing& drawing, const Entity* entity) {
    return drawing.text(*entity);
}

inline TextShape firstText(const Drawing& drawing) {
    return textOf(drawing, firstOfType(drawing, u"TEXT"));
}

} // namespace qv::standin::testing
