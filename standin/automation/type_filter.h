#pragma once
// The entity-type filter of an on-screen pick: comma-separated DXF type names with the wildcards * and ?, in any
// letter case, e.g. "TEXT,*LINE".
#include "base/ustring.h"

namespace qv::standin {

bool matchesTypeFilter(std::u16string_view typeName, std::u16string_view filter);

// The automation class name of a DXF entity type: "LINE" is "AcDbLine", "LWPOLYLINE" "AcDbPolyline".
UString automationClassName(std::u16string_view typeName);

} // namespace qv::standin
