#pragma once
// Reading the picked entities into segments and texts.
#include "host/automation.h"
#include "table/drawing_records.h"

#include <functional>

namespace qv {

struct PickedEntities {
    std::vector<TVntLine> lines;
    std::vector<TVntText> texts;
};

struct ReadCallbacks {
    // Before entity k (0-based) of count is read.
    std::function<void(int k, int count)> beforeItem;
    // A log line ("len=" for each polyline).
    std::function<void(const UString&)> log;
};

// Reads the first count members of the set in order: polylines become their segments (closed ones back to the
// first vertex), lines their segment, texts a record anchored by the property their alignment calls for; other
// classes are passed over. Throws HostError from the host as it comes.
PickedEntities ReadSelection(host::SelectionSet& set, int count, const ReadCallbacks& callbacks);

} // namespace qv
