#pragma once
// The width mapping of platforms without LCMapStringW: a compiled-in table that gives exactly what
// LCMAP_FULLWIDTH and LCMAP_HALFWIDTH give on Windows (../shared/widthmap describes it).
#include "text/width_mapping.h"

namespace qv {

const WidthMapping& portableWidthMapping();

} // namespace qv
