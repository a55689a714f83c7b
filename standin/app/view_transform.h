#pragma once
// Where the drawing lies on the screen: the drawing point at the centre of the viewport and the pixels per drawing
// unit. Screen y grows downwards, drawing y upwards.
#include "standin/drawing/bounds.h"

namespace qv::standin {

struct ScreenPoint {
    double x = 0, y = 0;
};

struct DrawingPoint {
    double x = 0, y = 0;
};

class ViewTransform {
public:
    // Zooming stops at these scales, so that a view never collapses to nothing or overflows its coordinates.
    static constexpr double kMinScale = 1e-6;
    static constexpr double kMaxScale = 1e6;

    void setViewport(double width, double height);
    double viewportWidth() const { return width_; }
    double viewportHeight() const { return height_; }
    double scale() const { return scale_; }

    ScreenPoint toScreen(DrawingPoint point) const;
    DrawingPoint toDrawing(ScreenPoint point) const;

    // Scales by factor about a screen point, which keeps showing the same drawing point.
    void zoomAt(ScreenPoint fixed, double factor);
    void panBy(double dx, double dy);
    // Shows the whole box with a margin of the given share of the viewport on every side.
    void fit(const Box& extents, double margin = 0.05);

private:
    double width_ = 1, height_ = 1;
    double centreX_ = 0, centreY_ = 0;
    double scale_ = 1;
};

} // namespace qv::standin
