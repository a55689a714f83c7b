/*
 * Works out upright boxes around shapes by feeding points to a BoxBuilder, which grows to cover
 * them and gives none if no point came. boundsOf() chooses by shape type; for texts it lays an
 * estimated rectangle in the text's own frame and turns it into the drawing with addTurnedRect().
 * baselineStart() uses the same width estimate and anchor shares to work back from the alignment
 * point.
 */
#include "standin/drawing/bounds.h"

#include "host/mtext_content.h"
#include "standin/drawing/text_alignment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::standin {

namespace {

class BoxBuilder {
public:
    void add(double x, double y) {
        if (empty_) {
            // The first point sets all four sides; growing from the zero box instead would pull
            // the drawing's origin into every result.
            box_ = {x, y, x, y};
            empty_ = false;
            return;
        }
        box_.minX = std::min(box_.minX, x);
        box_.minY = std::min(box_.minY, y);
        box_.maxX = std::max(box_.maxX, x);
        box_.maxY = std::max(box_.maxY, y);
    }
    std::optional<Box> result() const { return empty_ ? std::nullopt : std::optional<Box>(box_); }

private:
    Box box_;
    bool empty_ = true;
};

// The rectangle from (left, bottom) to (right, top) in a frame turned by degrees about the origin point.
void addTurnedRect(BoxBuilder& builder, const Point& origin, double degrees, double left, double bottom, double right,
                   double top) {
    // All four corners are added, since any of them may be outermost once turned. At 90 degrees
    // the corner (10, 0) lands at (0, 10) from the origin point.
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (double x : {left, right})
        for (double y : {bottom, top})
            builder.add(origin[0] + x * c - y * s, origin[1] + x * s + y * c);
}

std::optional<Box> textBounds(const TextShape& text) {
    BoxBuilder builder;
    const double width = estimatedTextWidth(text.value, text.height);
    const int code = alignmentCode(text.horizontal, text.vertical);
    if (code == 3 || code == 5) {
        // Aligned and fit texts run from the insertion point to the alignment point.
        const double dx = text.alignmentPoint[0] - text.insertion[0];
        const double dy = text.alignmentPoint[1] - text.insertion[1];
        // Direction and length come from the two points, not from the text's rotation or estimated
        // width: from (0, 0) to (3, 4) the box is 5 long at about 53 degrees. Coinciding points
        // give length 0 and angle 0.
        const double degrees = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        addTurnedRect(builder, text.insertion, degrees, 0, 0, std::hypot(dx, dy), text.height);
        return builder.result();
    }
    // The shares say how much of the width lies before the anchor and how much of the height below
    // it. With across 0.5 and width 10 the box runs from -5 to 5; with up 1 and height 2, from -2
    // to 0.
    const auto [across, up] = anchorShares(code);
    const Point& anchor = code == 0 ? text.insertion : text.alignmentPoint;
    addTurnedRect(builder, anchor, text.rotation, -across * width, -up * text.height, (1 - across) * width,
                  (1 - up) * text.height);
    return builder.result();
}

std::optional<Box> mtextBounds(const MTextShape& text) {
    BoxBuilder builder;
    // The paragraph is laid out around (0, 0), so its left, bottom, right and top can be turned
    // about the insertion point directly.
    const auto box = estimatedParagraphBox(host::DecodeMText(text.content), text.height, text.attachment, 0, 0);
    addTurnedRect(builder, text.insertion, text.rotation, box[0], box[1], box[2], box[3]);
    return builder.result();
}

} // namespace

// Steps back from the anchor by its shares of width and height, along the text's rotation.
// Unrotated, with across 0.5, up 0, width 10 and the alignment point at (20, 5), the baseline
// starts at (15, 5). The z coordinate is the alignment point's.
Point baselineStart(const TextShape& text) {
    const auto [across, up] = anchorShares(alignmentCode(text.horizontal, text.vertical));
    const double x = -across * estimatedTextWidth(text.value, text.height), y = -up * text.height;
    const double a = text.rotation * std::numbers::pi / 180.0;
    const Point& anchor = text.alignmentPoint;
    return {anchor[0] + x * std::cos(a) - y * std::sin(a), anchor[1] + x * std::sin(a) + y * std::cos(a), anchor[2]};
}

// Shapes matching no branch, and polylines without a full coordinate pair, add no point and so
// give none.
std::optional<Box> boundsOf(const Shape& shape) {
    BoxBuilder builder;
    if (const auto* line = std::get_if<LineShape>(&shape)) {
        builder.add(line->start[0], line->start[1]);
        builder.add(line->end[0], line->end[1]);
    } else if (const auto* polyline = std::get_if<PolylineShape>(&shape)) {
        // Coordinates lie flat as x, y, x, y; only full pairs are read, and only the vertices
        // count.
        for (std::size_t i = 0; i + 1 < polyline->coordinates.size(); i += 2)
            builder.add(polyline->coordinates[i], polyline->coordinates[i + 1]);
    } else if (const auto* text = std::get_if<TextShape>(&shape)) {
        return textBounds(*text);
    } else if (const auto* circle = std::get_if<CircleShape>(&shape)) {
        builder.add(circle->center[0] - circle->radius, circle->center[1] - circle->radius);
        builder.add(circle->center[0] + circle->radius, circle->center[1] + circle->radius);
    } else if (const auto* arc = std::get_if<ArcShape>(&shape)) {
        // Takes the box of the full circle whatever part the arc covers, so the result encloses
        // the arc but may be larger than it.
        builder.add(arc->center[0] - arc->radius, arc->center[1] - arc->radius);
        builder.add(arc->center[0] + arc->radius, arc->center[1] + arc->radius);
    } else if (const auto* mtext = std::get_if<MTextShape>(&shape)) {
        return mtextBounds(*mtext);
    }
    return builder.result();
}

} // namespace qv::standin
