#include "platform/win/system_width_mapping.h"

#include <windows.h>

namespace qv::platform::win {
namespace {

// Asks for the mapped length first, then maps into a result of that length. A mapping the system refuses
// leaves the text as it was: an empty result would erase the user's cell.
UString mapWidth(std::u16string_view text, DWORD flag) {
    if (text.empty())
        return {};
    const auto* source = reinterpret_cast<const wchar_t*>(text.data());
    const int sourceLength = static_cast<int>(text.size());
    const int needed = LCMapStringW(LOCALE_SYSTEM_DEFAULT, flag, source, sourceLength, nullptr, 0);
    if (needed <= 0)
        return UString(text);
    UString result(static_cast<std::size_t>(needed), u'\0');
    const int written = LCMapStringW(LOCALE_SYSTEM_DEFAULT, flag, source, sourceLength,
                                     reinterpret_cast<wchar_t*>(result.data()), needed);
    if (written <= 0)
        return UString(text);
    result.resize(static_cast<std::size_t>(written));
    return result;
}

} // namespace

UString SystemWidthMapping::toFullWidth(std::u16string_view text) const {
    return mapWidth(text, LCMAP_FULLWIDTH);
}

UString SystemWidthMapping::toHalfWidth(std::u16string_view text) const {
    return mapWidth(text, LCMAP_HALFWIDTH);
}

} // namespace qv::platform::win
