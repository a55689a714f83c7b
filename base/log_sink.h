#pragma once
// Where the long commands' log lines go. The form hands its log box's append over, so the table and write-back
// code can report line by line without knowing any control.
#include "base/ustring.h"

#include <functional>

namespace qv {

using LogSink = std::function<void(const UString& line)>;

} // namespace qv
