#pragma once
// The spaces a drawing is drawn in besides the model, and the layouts (the host's tabs) that show them.
#include "standin/drawing/entity.h"

#include <optional>
#include <vector>

namespace qv::standin {

// A paper space: the block that holds its entities, and where entities copied into that block go.
struct PaperSpace {
    UString blockName;
    // Where the block's ENDBLK begins; none for the active paper space while its block was not read, whose
    // entities lie in ENTITIES anyway.
    std::optional<std::size_t> blockEnd;
};

// A tab of the host beside the model: its name and the space it shows.
struct Layout {
    UString name;
    SpaceIndex space = kActivePaperSpace;
};

// The name the model's tab has.
inline const UString kModelLayoutName = u"Model";

// The space the tab of that name shows: the model's, or a layout's. The host takes a layout's name in any case of
// its Latin letters ("model", "LAYOUT1"), as it takes the names of its other tables; a name spelt exactly wins over
// one that differs in case. None when the drawing has no such tab.
inline std::optional<SpaceIndex> spaceOfLayout(const std::vector<Layout>& layouts, const UString& name) {
    const auto folded = [](const UString& text) {
        UString lower = text;
        for (char16_t& c : lower)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
        return lower;
    };
    if (name == kModelLayoutName)
        return kModelSpace;
    for (const Layout& layout : layouts)
        if (layout.name == name)
            return layout.space;
    if (folded(name) == folded(kModelLayoutName))
        return kModelSpace;
    for (const Layout& layout : layouts)
        if (folded(layout.name) == folded(name))
            return layout.space;
    return std::nullopt;
}

// Whether an entity is drawn in the space, and not erased.
inline bool liveInSpace(const Entity& entity, SpaceIndex space) {
    return entity.live() && entity.space == space;
}

} // namespace qv::standin
