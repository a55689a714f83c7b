#pragma once
// The box that holds everything a view draws of the live model-space entities, arcs and bulges included; none for
// a drawing without any.
#include "standin/drawing/bounds.h"
#include "standin/drawing/drawing.h"

#include <optional>

namespace qv::standin {

std::optional<Box> drawingExtents(const Drawing& drawing);

} // namespace qv::standin
