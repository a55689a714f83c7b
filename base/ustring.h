#pragma once
// Texts of the tool are UTF-16 so that trimming, case changes and comparisons work on code units, the way the
// host and the clipboard hand them over.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

using UString = std::u16string;

// Widens plain ASCII (log formats, numbers); bytes above 0x7F are not expected here.
UString ascii(std::string_view text);
std::string toUtf8(std::u16string_view text);
UString fromUtf8(std::string_view text);

UString decimal(std::int64_t value);
// Fixed notation with three decimals and a point, whatever the process locale says.
UString fixed3(double value);
// Upper-case hexadecimal with at least minDigits digits; negative ids show their two's complement.
UString hexUpper(std::int64_t value, int minDigits);

// Removes leading and trailing code units up to U+0020 (blanks and control characters), as the clipboard and
// candidate rules do; other white space such as U+3000 stays.
UString trimControls(std::u16string_view text);

} // namespace qv
