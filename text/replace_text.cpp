#include "text/replace_text.h"

#include "text/case_fold.h"

namespace qv {

UString ReplaceAll(std::u16string_view text, std::u16string_view search, std::u16string_view replacement,
                   bool ignoreCase) {
    if (search.empty())
        return UString(text);
    // Folding keeps every code unit in its place, so positions found in the folded text hold in the original.
    const UString foldedText = ignoreCase ? FoldCase(text) : UString();
    const UString foldedSearch = ignoreCase ? FoldCase(search) : UString();
    const std::u16string_view haystack = ignoreCase ? std::u16string_view(foldedText) : text;
    const std::u16string_view needle = ignoreCase ? std::u16string_view(foldedSearch) : search;
    UString result;
    std::size_t pos = 0;
    for (std::size_t hit = haystack.find(needle); hit != std::u16string_view::npos; hit = haystack.find(needle, pos)) {
        result.append(text.substr(pos, hit - pos));
        result.append(replacement);
        pos = hit + needle.size();
    }
    result.append(text.substr(pos));
    return result;
}

} // namespace qv
