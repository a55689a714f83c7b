/*
 * Turns insertion, scales, rotation and origin into one matrix with an offset, so that apply needs
 * only sums and products, while z stays independent of x and y.
 */
#include "base/block_placement.h"

#include <cmath>
#include <numbers>

namespace qv {

BlockPlacement BlockPlacement::of(const Point& insertion, double xScale, double yScale, double zScale, double rotation,
                                  const Point& origin) {
    const double c = std::cos(rotation), s = std::sin(rotation);
    BlockPlacement p;
    p.xx = c * xScale;
    p.xy = -s * yScale;
    p.yx = s * xScale;
    p.yy = c * yScale;
    // Taking off the turned, scaled origin makes origin land on insertion: scale 2, no turn,
    // origin x 1 and insertion x 10 give tx 8, and 2 + 8 = 10.
    p.tx = insertion[0] - (p.xx * origin[0] + p.xy * origin[1]);
    p.ty = insertion[1] - (p.yx * origin[0] + p.yy * origin[1]);
    p.zz = zScale;
    p.tz = insertion[2] - zScale * origin[2];
    p.degrees = rotation * 180 / std::numbers::pi;
    p.scale = std::abs(yScale);
    return p;
}

Point BlockPlacement::apply(const Point& p) const {
    return {xx * p[0] + xy * p[1] + tx, yx * p[0] + yy * p[1] + ty, zz * p[2] + tz};
}

BlockPlacement BlockPlacement::within(const BlockPlacement& outer) const {
    BlockPlacement p;
    // This matrix acts first, the outer one second; with turns and uneven scales the order
    // matters.
    p.xx = outer.xx * xx + outer.xy * yx;
    p.xy = outer.xx * xy + outer.xy * yy;
    p.yx = outer.yx * xx + outer.yy * yx;
    p.yy = outer.yx * xy + outer.yy * yy;
    p.tx = outer.xx * tx + outer.xy * ty + outer.tx;
    p.ty = outer.yx * tx + outer.yy * ty + outer.ty;
    p.zz = outer.zz * zz;
    p.tz = outer.zz * tz + outer.tz;
    p.degrees = outer.degrees + degrees;
    p.scale = outer.scale * scale;
    return p;
}

} // namespace qv
