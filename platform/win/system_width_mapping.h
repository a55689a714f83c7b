#pragma once
// The width mapping of Windows itself: LCMapStringW under the system default locale.
#include "text/width_mapping.h"

namespace qv::platform::win {

class SystemWidthMapping : public WidthMapping {
public:
    UString toFullWidth(std::u16string_view text) const override;
    UString toHalfWidth(std::u16string_view text) const override;
};

} // namespace qv::platform::win
