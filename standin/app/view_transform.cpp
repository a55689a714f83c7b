/*
 * Maps between drawing and screen coordinates through one centre, scale and viewport size, which
 * zooming, panning and fitting adjust.
 */
#include "standin/app/view_transform.h"

#include <algorithm>

namespace qv::standin {

void ViewTransform::setViewport(double width, double height) {
    // At least one pixel, so that fit does not compute a scale from an empty viewport.
    width_ = std::max(width, 1.0);
    height_ = std::max(height, 1.0);
}

ScreenPoint ViewTransform::toScreen(DrawingPoint point) const {
    return {width_ / 2 + (point.x - centreX_) * scale_, height_ / 2 - (point.y - centreY_) * scale_};
}

DrawingPoint ViewTransform::toDrawing(ScreenPoint point) const {
    return {centreX_ + (point.x - width_ / 2) / scale_, centreY_ - (point.y - height_ / 2) / scale_};
}

void ViewTransform::zoomAt(ScreenPoint fixed, double factor) {
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0))
        return;
    const DrawingPoint under = toDrawing(fixed);
    scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    const DrawingPoint moved = toDrawing(fixed);
    // Shifting by the measured difference stays right when the clamp cut the factor short.
    centreX_ += under.x - moved.x;
    centreY_ += under.y - moved.y;
}

void ViewTransform::panBy(double dx, double dy) {
    // The drawing follows the movement: 10 pixels to the right at scale 2 move the centre 5 units
    // left.
    centreX_ -= dx / scale_;
    centreY_ += dy / scale_;
}

void ViewTransform::fit(const Box& extents, double margin) {
    centreX_ = (extents.minX + extents.maxX) / 2;
    centreY_ = (extents.minY + extents.maxY) / 2;
    // A margin of 0.05 leaves 0.9 of the viewport; large margins still leave a tenth.
    const double usable = std::max(1.0 - 2 * margin, 0.1);
    const double spanX = extents.maxX - extents.minX, spanY = extents.maxY - extents.minY;
    // A single point or a straight horizontal or vertical line keeps the current scale along its empty axis.
    double fitted = kMaxScale;
    if (spanX > 0)
        fitted = std::min(fitted, width_ * usable / spanX);
    if (spanY > 0)
        fitted = std::min(fitted, height_ * usable / spanY);
    if (spanX > 0 || spanY > 0)
        scale_ = std::clamp(fitted, kMinScale, kMaxScale);
}

} // namespace qv::standin
