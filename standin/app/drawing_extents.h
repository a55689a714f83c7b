#pragma once
// The box that holds everything a view draws of the live entities of a space (the model, or a layout's paper
// space), arcs and bulges included; none for a space without any.
#include "standin/drawing/bounds.h"
#include "standin/drawing/drawing.h"

#include <optional>

namespace qv::standin {

std::optional<Box> drawingExtents(const Drawing& drawing, SpaceIndex space = kModelSpace);

} // namespace qv::standin
