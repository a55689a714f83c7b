#pragma once
// Finds TextList entries by object id: the first entry (lowest index) holding the id, as a scan from the top
// would, without scanning.
#include "table/drawing_records.h"

#include <unordered_map>
#include <vector>

namespace qv {

class TextIndex {
public:
    explicit TextIndex(const std::vector<TVntText>& texts);
    // -1 when no entry holds the id.
    int find(std::int64_t id) const;
    // Keep the index in step with changes of the list.
    void appended(std::int64_t id, int index);
    void idChanged(int index, std::int64_t from, std::int64_t to);
    void removedLast(std::int64_t id, int index);

private:
    void insert(std::int64_t id, int index);
    std::unordered_map<std::int64_t, std::vector<int>> entries_; // indexes ascending
};

} // namespace qv
