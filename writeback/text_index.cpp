#include "writeback/text_index.h"

#include <algorithm>

namespace qv {

TextIndex::TextIndex(const std::vector<TVntText>& texts) {
    entries_.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        entries_[texts[i].objID].push_back(static_cast<int>(i));
}

int TextIndex::find(std::int64_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() || it->second.empty() ? -1 : it->second.front();
}

void TextIndex::insert(std::int64_t id, int index) {
    auto& list = entries_[id];
    list.insert(std::lower_bound(list.begin(), list.end(), index), index);
}

void TextIndex::appended(std::int64_t id, int index) { insert(id, index); }

void TextIndex::idChanged(int index, std::int64_t from, std::int64_t to) {
    auto& list = entries_[from];
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
    insert(to, index);
}

void TextIndex::removedLast(std::int64_t id, int index) {
    auto& list = entries_[id];
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

} // namespace qv
