#pragma once
// The SHA-256 sum of a file's bytes in lower-case hex, as sha256sum prints it: what a register keeps to tell
// whether a drawing is still the one it was read from.
#include <string>
#include <string_view>

namespace qv::standin {

std::string sha256Hex(std::string_view bytes);

} // namespace qv::standin
