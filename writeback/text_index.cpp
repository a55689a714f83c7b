#include "writeback/text_index.h"

#include <algorithm>

namespace qv {

TextIndex::TextIndex(const std::vector<TVntText>& texts) {
    first_.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        insert(texts[i].objID, static_cast<int>(i));
}

int TextIndex::find(std::int64_t id) const {
    const auto it = first_.find(id);
    return it == first_.end() ? -1 : it->second;
}

void TextIndex::insert(std::int64_t id, int index) {
    auto [it, inserted] = first_.try_emplace(id, index);
    if (inserted)
        return;
    std::vector<int>& rest = further_[id];
    if (index < it->second)
        std::swap(index, it->second);
    rest.insert(std::lower_bound(rest.begin(), rest.end(), index), index);
}

void TextIndex::remove(std::int64_t id, int index) {
    const auto it = first_.find(id);
    if (it == first_.end())
        return;
    const auto restIt = further_.find(id);
    if (it->second == index) {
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

void TextIndex::removedLast(std::int64_t id, int index) {
    remove(id, index);
}

} // namespace qv
