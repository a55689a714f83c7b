#pragma once
// Texts of the width tests as code units in hex ("30AC FF9E"): readable in failure messages whatever the font.
#include <cstdio>
#include <string>
#include <string_view>

namespace qv::test {

inline std::string hexUnits(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        char buf[8];
        std::snprintf(buf, sizeof buf, out.empty() ? "%04X" : " %04X", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

} // namespace qv::test
