// Mapping between the drawing and the screen while the user zooms and pans.
#include "standin/app/view_transform.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Checks how a view maps drawing points to screen points and back while it is fitted, zoomed and
// panned. Each test starts from its own view, given its viewport size here before any fit, because
// a fit works out its scale from that size. Points are then mapped before and after a change and
// compared in screen units.
ViewTransform viewOf(double width, double height) {
    ViewTransform view;
    view.setViewport(width, height);
    return view;
}

TEST(HostViewTransform, DrawingYGoesUpTheScreen) {
    ViewTransform view = viewOf(200, 100);
    // The height limits the scale to 100 / 10 = 10, so the box is 100 wide and centred in 200,
    // which puts x = 5 at 100.
    view.fit({0, 0, 10, 10}, 0);
    const ScreenPoint low = view.toScreen({5, 0}), high = view.toScreen({5, 10});
    EXPECT_DOUBLE_EQ(low.x, 100);
    EXPECT_DOUBLE_EQ(low.y, 100);
    EXPECT_DOUBLE_EQ(high.y, 0);
}

TEST(HostViewTransform, FitShowsTheWholeBoxWithItsMargin) {
    ViewTransform view = viewOf(800, 600);
    const Box box{-20, 40, 160, 100};
    // A margin of 0.05 leaves 40 free at each side and 30 above and below. The scale is the
    // smaller of 720 / 180 = 4 and 540 / 60 = 9.
    view.fit(box, 0.05);
    for (const DrawingPoint corner : {DrawingPoint{box.minX, box.minY}, DrawingPoint{box.maxX, box.maxY}}) {
        const ScreenPoint at = view.toScreen(corner);
        EXPECT_GE(at.x, 40 - 1e-9);
        EXPECT_LE(at.x, 760 + 1e-9);
        EXPECT_GE(at.y, 30 - 1e-9);
        EXPECT_LE(at.y, 570 + 1e-9);
    }
    // The wider side fills the usable width exactly.
    EXPECT_DOUBLE_EQ(view.toScreen({box.maxX, 0}).x - view.toScreen({box.minX, 0}).x, 720);
}

TEST(HostViewTransform, FittingAPointKeepsTheScale) {
    ViewTransform view = viewOf(100, 100);
    // A box without size gives nothing to divide by, so only the centre moves and the scale stays
    // at its initial 1.
    view.fit({3, 4, 3, 4});
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    EXPECT_DOUBLE_EQ(view.toScreen({3, 4}).x, 50);
}

TEST(HostViewTransform, ZoomKeepsThePointUnderTheCursor) {
    ViewTransform view = viewOf(640, 480);
    view.fit({0, 0, 100, 50});
    const ScreenPoint cursor{123, 321};
    const DrawingPoint under = view.toDrawing(cursor);
    // The factors add up on one view while the drawing point is taken only once, so drift from any
    // step would show.
    for (const double factor : {1.2, 1 / 1.2, 10.0}) {
        view.zoomAt(cursor, factor);
        const ScreenPoint after = view.toScreen(under);
        EXPECT_NEAR(after.x, cursor.x, 1e-9);
        EXPECT_NEAR(after.y, cursor.y, 1e-9);
    }
}

TEST(HostViewTransform, ZoomStopsAtItsLimits) {
    ViewTransform view = viewOf(100, 100);
    for (int i = 0; i < 200; ++i)
        view.zoomAt({50, 50}, 10);
    EXPECT_DOUBLE_EQ(view.scale(), ViewTransform::kMaxScale);
    // Twice as many steps as before, enough to cross the whole range from the upper limit to the
    // lower one.
    for (int i = 0; i < 400; ++i)
        view.zoomAt({50, 50}, 0.1);
    EXPECT_DOUBLE_EQ(view.scale(), ViewTransform::kMinScale);
}

TEST(HostViewTransform, PanMovesTheDrawingWithTheCursor) {
    ViewTransform view = viewOf(100, 100);
    view.fit({0, 0, 10, 10}, 0);
    const ScreenPoint before = view.toScreen({2, 3});
    // The shift is in screen units with y downwards, so -7 moves the drawing up, whatever the
    // scale.
    view.panBy(15, -7);
    const ScreenPoint after = view.toScreen({2, 3});
    EXPECT_NEAR(after.x - before.x, 15, 1e-9);
    EXPECT_NEAR(after.y - before.y, -7, 1e-9);
}

} // namespace
} // namespace qv::standin
