// The box a view fits to show a whole drawing.
#include "standin/app/drawing_extents.h"
#include "standin/dxf/dxf_reader.h"
#include "tests/standin_app/tiny_drawing.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Checks drawingExtents on the tiny test drawing, whose box is known in numbers, before and after
// entities are erased. Erasing marks the drawing only, so the extents are asked for again each
// time.
TEST(HostDrawingExtents, HoldTextsAndTheBulgeBelowAPolylineButNotErasedEntities) {
    Drawing drawing = readDxf(testing::tinyDrawingText(), "tiny.dxf");
    auto extents = drawingExtents(drawing);
    ASSERT_TRUE(extents);
    EXPECT_NEAR(extents->minX, 0, 1e-9);
    EXPECT_NEAR(extents->minY, -25, 1e-9);
    EXPECT_NEAR(extents->maxX, 61.2, 1e-9);
    EXPECT_NEAR(extents->maxY, 22, 1e-9);

    // This entity alone reaches furthest right: without it the right edge falls from 61.2 to 53.
    drawing.erase(0xA6);
    extents = drawingExtents(drawing);
    ASSERT_TRUE(extents);
    EXPECT_NEAR(extents->maxX, 53, 1e-9);
}

TEST(HostDrawingExtents, NoneForADrawingWithNothingToShow) {
    Drawing drawing = readDxf(testing::tinyDrawingText(), "tiny.dxf");
    // With all seven erased the result is an empty optional, not a box of zero size.
    for (EntityId id = 0xA1; id <= 0xA7; ++id)
        drawing.erase(id);
    EXPECT_FALSE(drawingExtents(drawing));
}

} // namespace
} // namespace qv::standin
