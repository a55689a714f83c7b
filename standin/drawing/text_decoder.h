#pragma once
// Turns a string as the drawing's file stores it into text. The drawing keeps the values of its texts as the
// file's bytes and decodes one when it is asked for: decoded, the values of a large drawing would take more
// memory than the file.
#include "base/ustring.h"

#include <string_view>

namespace qv::standin {

class TextDecoder {
public:
    virtual ~TextDecoder() = default;
    virtual UString decode(std::string_view raw) const = 0;
};

} // namespace qv::standin
