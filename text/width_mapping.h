#pragma once
// The operating system's mapping between full-width and half-width characters. On Windows it is LCMapStringW;
// elsewhere a compiled-in table that gives exactly what Windows gives.
#include "base/ustring.h"

namespace qv {

class WidthMapping {
public:
    virtual ~WidthMapping() = default;
    // The result may be shorter or longer than the input (sound marks join or split).
    virtual UString toFullWidth(std::u16string_view text) const = 0;
    virtual UString toHalfWidth(std::u16string_view text) const = 0;
};

} // namespace qv
