#pragma once
// The lines a view draws for an entity, in drawing units, and the box a text fills. Picking on screen tests the
// same outline the user sees, so what looks touched is touched.
#include "standin/app/view_transform.h"
#include "standin/drawing/entity.h"

#include <array>
#include <optional>
#include <vector>

namespace qv::standin {

// Where a single line of text stands: its baseline starts at origin and runs width along the angle; the box
// rises height above it.
struct TextFrame {
    DrawingPoint origin;
    double degrees = 0;
    double width = 0;
    double height = 0;

    std::array<DrawingPoint, 4> corners() const;
};

// TEXT, and the box of all lines of an MTEXT; none for other entities.
std::optional<TextFrame> textFrameOf(const Shape& shape);

// The lines an MTEXT shows, each in its frame: set under one another from the attachment point, each aligned
// left, centred or right as the attachment point says.
struct FramedLine {
    TextFrame frame;
    UString text;
};
std::vector<FramedLine> paragraphLines(const MTextShape& text);

struct Outline {
    // Connected runs of straight pieces; arcs and bulged polyline segments come as short chords.
    std::vector<std::vector<DrawingPoint>> runs;
    // A text's box, edges and inside; a text has no runs.
    std::optional<std::array<DrawingPoint, 4>> area;
};

Outline outlineOf(const Shape& shape);

} // namespace qv::standin
