#pragma once
// Where a block reference puts a point of its block: moved off the block's origin, scaled, turned and moved to the
// insertion point. The tool reading a picked reference and the stand-in host drawing one place its block alike.
#include "base/geometry.h"

namespace qv {

struct BlockPlacement {
    double xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0, zz = 1, tz = 0;
    double degrees = 0; // the turn it gives
    double scale = 1;   // how it scales lengths along y, for heights and radii

    // rotation in radians, counter-clockwise.
    static BlockPlacement of(const Point& insertion, double xScale, double yScale, double zScale, double rotation,
                             const Point& origin);
    Point apply(const Point& p) const;
    // Whether it mirrors what it places (one scale negative), which turns arcs the other way.
    bool mirrors() const { return xx * yy - xy * yx < 0; }
    // This placement inside the outer one: a block referred to from within another block.
    BlockPlacement within(const BlockPlacement& outer) const;
};

} // namespace qv
