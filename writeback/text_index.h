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
    void remove(std::int64_t id, int index);
    // The first index holding the id among the entries of the list as it was read; -1 for none.
    int baseFind(std::int64_t id) const;
    // Takes the entry out of those of the list as read; false when it is not there (or already taken out).
    bool baseRemove(std::int64_t id, int index);

    // The list as read, its entries sorted by id and then index: a table's hundreds of thousands of texts cost 12
    // bytes each here, where a map would cost 40. Entries whose id changes are taken out, never put back.
    std::vector<std::int64_t> baseIds_;
    std::vector<std::int32_t> baseIndexes_;
    std::vector<bool> baseRemoved_;
    // The entries added and the ids changed since. Ids are nearly always unique, so each holds its first index
    // directly; the few that several entries share (erased texts all hold 0) keep their further indexes,
    // ascending, aside.
    std::unordered_map<std::int64_t, int> first_;
    std::unordered_map<std::int64_t, std::vector<int>> further_;
};

} // namespace qv
