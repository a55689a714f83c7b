/*
 * Answers id lookups from two stores: sorted arrays filled once at construction, whose entries can
 * only be marked as removed, and hash maps that take every later insertion. A lookup returns the
 * lower index of the two, and a removal tries the arrays before the maps. The list itself is not
 * kept, so its owner has to report each change for the answers to stay right.
 */
#include "writeback/text_index.h"

#include <algorithm>
#include <numeric>

namespace qv {

TextIndex::TextIndex(const std::vector<TVntText>& texts) {
    baseIndexes_.resize(texts.size());
    std::iota(baseIndexes_.begin(), baseIndexes_.end(), 0);
    // Ids alone are compared; the stable sort keeps equal ids in ascending index, which both base
    // searches rely on. Ids 7, 5, 7 give indexes 1, 0, 2.
    const auto byId = [&](std::int32_t a, std::int32_t b) {
        return texts[static_cast<std::size_t>(a)].objID < texts[static_cast<std::size_t>(b)].objID;
    };
    // A drawing lists its entities by ascending handle as a rule, and the texts come in its order.
    if (!std::is_sorted(baseIndexes_.begin(), baseIndexes_.end(), byId))
        std::stable_sort(baseIndexes_.begin(), baseIndexes_.end(), byId);
    baseIds_.reserve(texts.size());
    for (const std::int32_t i : baseIndexes_)
        baseIds_.push_back(texts[static_cast<std::size_t>(i)].objID);
    baseRemoved_.assign(texts.size(), false);
}

int TextIndex::baseFind(std::int64_t id) const {
    const auto run = std::equal_range(baseIds_.begin(), baseIds_.end(), id);
    for (auto it = run.first; it != run.second; ++it) {
        const auto k = static_cast<std::size_t>(it - baseIds_.begin());
        if (!baseRemoved_[k])
            return baseIndexes_[k];
    }
    return -1;
}

bool TextIndex::baseRemove(std::int64_t id, int index) {
    const auto run = std::equal_range(baseIds_.begin(), baseIds_.end(), id);
    const auto from = baseIndexes_.begin() + (run.first - baseIds_.begin());
    const auto to = baseIndexes_.begin() + (run.second - baseIds_.begin());
    // Within one id's run the indexes ascend, so the exact entry is found by a second binary
    // search.
    const auto at = std::lower_bound(from, to, index);
    if (at == to || *at != index)
        return false;
    const auto k = static_cast<std::size_t>(at - baseIndexes_.begin());
    if (baseRemoved_[k])
        return false;
    baseRemoved_[k] = true;
    return true;
}

int TextIndex::find(std::int64_t id) const {
    const int base = baseFind(id);
    const auto it = first_.find(id);
    if (it == first_.end())
        return base;
    return base < 0 ? it->second : std::min(base, it->second);
}

void TextIndex::insert(std::int64_t id, int index) {
    auto [it, inserted] = first_.try_emplace(id, index);
    if (inserted)
        return;
    std::vector<int>& rest = further_[id];
    if (index < it->second)
        std::swap(index, it->second);
    // The lower index stays in first_: adding 4 to an id that holds 6 puts 4 there and moves 6
    // here.
    rest.insert(std::lower_bound(rest.begin(), rest.end(), index), index);
}

void TextIndex::remove(std::int64_t id, int index) {
    if (baseRemove(id, index))
        return;
    const auto it = first_.find(id);
    if (it == first_.end())
        return;
    const auto restIt = further_.find(id);
    if (it->second == index) {
        // Promotion below can leave an empty vector behind, so a present key does not prove that
        // further indexes exist.
        if (restIt == further_.end() || restIt->second.empty()) {
            first_.erase(it);
            return;
        }
        it->second = restIt->second.front();
        restIt->second.erase(restIt->second.begin());
        return;
    }
    if (restIt != further_.end()) {
        auto& rest = restIt->second;
        const auto pos = std::lower_bound(rest.begin(), rest.end(), index);
        if (pos != rest.end() && *pos == index)
            rest.erase(pos);
    }
}

void TextIndex::appended(std::int64_t id, int index) {
    insert(id, index);
}

void TextIndex::idChanged(int index, std::int64_t from, std::int64_t to) {
    remove(from, index);
    insert(to, index);
}

// Only the list's last entry may go this way, since no higher index is shifted down.
void TextIndex::removedLast(std::int64_t id, int index) {
    remove(id, index);
}

} // namespace qv
