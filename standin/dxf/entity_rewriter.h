#pragma once
// The tags of a changed or copied entity: its original tags with the values that differ from the model put in,
// and for a copy new handles, without the original's reactors and extension dictionary (they belong to it alone).
#include "standin/drawing/drawing.h"
#include "standin/dxf/text_codec.h"

#include <string>

namespace qv::standin {

// nextHandle gives the handles of a copy's vertices and attributes and is advanced past them.
std::string rewriteEntity(const Drawing& drawing, const Entity& entity, const TextCodec& codec,
                          std::uint64_t& nextHandle);

std::string formatHandle(std::uint64_t handle);
std::string formatNumber(double value);

} // namespace qv::standin
