#pragma once
// Writes a drawing back as DXF. An unchanged drawing gives back the bytes it was read from; a changed one differs
// only in the tags of the changed, erased and added entities and in $HANDSEED.
#include "standin/drawing/drawing.h"

#include <functional>
#include <string>
#include <string_view>

namespace qv::standin {

// Hands the bytes of the drawing to put in order, without holding them all at once.
void writeDxf(const Drawing& drawing, const std::function<void(std::string_view)>& put);
std::string writeDxf(const Drawing& drawing);
// Replaces the file as replaceFile does, so that a failure never leaves a half-written drawing; throws
// std::runtime_error naming the file and the reason when it cannot.
void writeDxfFile(const Drawing& drawing, const std::string& path);

} // namespace qv::standin
